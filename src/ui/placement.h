#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the program's windows stand, as plain arithmetic on the screen's
// rectangles: no widget is needed to work it out or to test it.

// Where a window's top-left corner goes to stand in the middle of its
// screen: each half is rounded down before the subtraction, both counted
// from the screen's own top-left corner (a screen beside another starts
// away from the origin), and nothing is bounded.
QPoint centred_position(const QRect &screen, QSize window);

// Where a frame of that size, wanted at position, moves to stand whole
// inside the available area (the screen less its panels): only as far as
// it must; a frame larger than the area keeps to its top-left corner, so
// that its title bar stays within reach.
QPoint kept_within(const QRect &available, QPoint position, QSize frame);

// The height of the long report's list: half the available height, or what
// the rest of the dialog and a title bar above it leave of the available
// height where that is less (a small screen, long notes), but never less
// than shortest.
int listing_area_height(int available, int rest_of_dialog, int title_bar, int shortest);

// The height of a text area that shows whole lines alone between its
// margins: as many lines as fit in height, and one at the least.
int whole_lines_height(int height, int line, int margins);

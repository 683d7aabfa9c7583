#pragma once

#include <QAccessible>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QEventLoop;
class QWidget;

// Settles the window's layout, then puts it in the middle of its own screen
// (centred_position of placement.h).
void center_window(QWidget *win);

// Where every window and box of the program opens, and root stands: on the
// primary screen, as a desktop opens a program's first window. Qt would
// otherwise take the screen at the window's first position (root's, for
// each box it owns once one was shown), the origin, which on a primary
// screen right of another is the other one.
void open_on_the_primary_screen(QWidget *win);

// A top-level window owned by root, which removes itself when closed, and
// which a screen reader is told is a dialog, with its title.
QWidget *create_window(QWidget *root, const QString &title, QSize size);

// What a screen reader is told the widget is (Qt tells a plain window a
// "filler"); its name and the rest are Qt's. Set before it is first shown.
void set_accessible_role(QWidget *widget, QAccessible::Role role);

// A progress bar that a screen reader is told is busy, as long as it stands:
// Qt tells one with no range only its value, -1 between 0 and 0. Its name is
// Qt's. Set before it is first shown.
void set_accessible_busy(QWidget *bar);

// How a window that waits for the user holds the program while it is up:
// application modal, as the toolkit's input grab; on macOS not modal at
// all. There Qt runs an application-modal window in a modal session of
// AppKit, which disables the menu's Quit and its Cmd+Q (its target does not
// work when modal); and no other window of the program is on the screen
// while one of these is up, so there is nothing for modality to keep from
// the user.
Qt::WindowModality waiting_modality();

// Takes the window off the screen and deletes it once the event that is
// being handled, perhaps one of its own, is done with.
void destroy_window(QWidget *win);

// One widget of a window's stack: the space above and below it in pixels,
// and how it sits across the window (centred at its natural size, or
// stretched with sides pixels to its left and right).
struct StackedWidget {
    QWidget *widget;
    int above;
    int below;
    Qt::Alignment alignment = Qt::AlignHCenter;
    int sides = 0;
};

// Lays the widgets out from the top down; the spaces of neighbours add up,
// and whatever height is left stays empty below the last.
void stack_from_top(QWidget *win, const QList<StackedWidget> &widgets);

// Runs handler instead of closing when the user closes the window with the
// close control of its title bar.
void set_close_handler(QWidget *win, std::function<void()> handler);

// The font of every label.
QFont label_font();

// Shows the dialog, with waiting_modality, in the middle of its screen and
// whole on its available area, and returns once it is dismissed. It is
// placed before it is mapped, so that the window manager keeps that place
// rather than choose its own; again whenever its size changes; and again
// where the window manager moved it all the same as it mapped it, before it
// first became active (after that a move is the user's). Each time the top
// left corner of its frame goes to the place.
void run_modal(QDialog &dialog);

// Removes every window that root still owns.
void close_every_window(QWidget *root);

#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "texts.h"

#include <chrono>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Where a box's title and text stand. macOS gives a message box no title
// (QMessageBox drops it there, as Apple's guidelines ask), so there the
// title is the box's first line, as a Mac alert shows its message, and the
// text stands below it as the informative text.
enum class BoxTitles { InTitleBar, AsFirstLine };

struct BoxTexts {
    QString window_title;
    QString text;
    QString informative_text;
};

BoxTexts box_texts(BoxTitles titles, const QString &title, const QString &text);

// This system's way.
BoxTitles this_systems_box_titles();

// Every box carries its title and its text under these property names,
// whatever the system shows of them.
inline constexpr char BOX_TITLE_PROPERTY[] = "orvane_box_title";
inline constexpr char BOX_TEXT_PROPERTY[] = "orvane_box_text";

// How a box ended: by its first button (OK where it has no others), by
// another (or its close control, or Esc), or by itself once its wait was
// over.
enum class BoxEnd { Accepted, Rejected, ByItself };

// What a box may add to OK: its own buttons instead (the first takes Enter,
// the last Esc and the close control), and a wait, asked again every
// interval while the box is up, which closes the box once it answers true.
struct BoxOptions {
    QStringList buttons;
    std::function<bool()> wait_over;
    std::chrono::milliseconds interval{0};
};

// A box owned by root, with a single OK button unless options give others;
// returns once it is dismissed, or has closed by itself. Its text can be
// selected, so an address can be copied. It is always Qt's own box, never
// the system's native alert, which would drop anything but its text (and on
// some macOS releases its buttons cannot be clicked with older Qt). After
// Quit no box opens, and that counts as Rejected.
BoxEnd show_message_box(QWidget *root, QMessageBox::Icon icon, const BoxMessage &box,
                        const BoxOptions &options = {});

// A text with a list in its middle: head, the lines, and the tail, parted
// by blank lines (an empty tail and its blank line left out).
struct ListedText {
    QString head;
    QStringList lines;
    QString tail;
};

QString plain_text(const ListedText &text);

// Whether the plain box of the listing's whole text, laid out as it would be
// shown, fits its screen's available height with a title bar above it; as
// show_listing_box decides.
bool listing_box_fits(QWidget *root, const QString &title, const ListedText &text);

// The dialog of a listing too long for its box: the box's look, with the
// information icon, the title where the system shows a box's title (in the
// title bar, or as a bold first line as a Mac alert has it), the head, the
// lines in a scrollable, read-only, selectable text area, which has the
// keyboard first, the tail and OK. Enter presses OK and Esc closes it.
std::unique_ptr<QDialog> long_listing_dialog(QWidget *root, BoxTitles titles, const QString &title,
                                             const ListedText &text);

// An information box of the text, as show_message_box shows it. Where the
// lines would make the box taller than its screen's available area, they
// stand instead in the long listing's dialog, which stands whole on its
// screen's available area.
void show_listing_box(QWidget *root, const QString &title, const ListedText &text);

#include "message_boxes.h"

#include "event_loops.h"
#include "placement.h"
#include "window_tools.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtMath>

#include <algorithm>

BoxTexts box_texts(BoxTitles titles, const QString &title, const QString &text)
{
    if (titles == BoxTitles::AsFirstLine)
        return {QString(), title, text};
    return {title, text, QString()};
}

BoxTitles this_systems_box_titles()
{
#if defined(Q_OS_MACOS)
    return BoxTitles::AsFirstLine;
#else
    return BoxTitles::InTitleBar;
#endif
}

namespace {

void mark_box(QWidget &box, const QString &title, const QString &text)
{
    box.setProperty(BOX_TITLE_PROPERTY, title);
    box.setProperty(BOX_TEXT_PROPERTY, text);
}

// Qt's own box: the application attribute holds for every Qt 6, the option
// from 6.6 on.
void use_qts_own_box(QMessageBox &box)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    box.setOption(QMessageBox::Option::DontUseNativeDialog);
#else
    Q_UNUSED(box);
#endif
}

// Qt's own box, owned by root, with a single OK button or the buttons
// given (the first the default, the last the one for Esc), its title and
// text where this system shows them, and its text selectable.
std::unique_ptr<QMessageBox> make_box(QWidget *root, QMessageBox::Icon icon, const QString &title,
                                      const QString &text, const QStringList &buttons = {})
{
    const BoxTexts texts = box_texts(this_systems_box_titles(), title, text);
    auto box = std::make_unique<QMessageBox>(icon, texts.window_title, texts.text,
                                             buttons.isEmpty() ? QMessageBox::Ok : QMessageBox::NoButton, root);
    for (const QString &button : buttons) {
        box->addButton(button, box->buttons().isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    }
    if (!buttons.isEmpty()) {
        box->setDefaultButton(qobject_cast<QPushButton *>(box->buttons().constFirst()));
        box->setEscapeButton(box->buttons().constLast());
    }
    open_on_the_primary_screen(box.get());
    box->setInformativeText(texts.informative_text);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mark_box(*box, title, text);
    use_qts_own_box(*box);
    return box;
}

QLabel *box_label(const QString &text, bool wrapped)
{
    auto *label = new QLabel(text);
    label->setWordWrap(wrapped);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

// The box is laid out as it is shown, and not shown: a message box settles
// its size, wrapping its text, only as it is shown, so its size hint would
// leave out the lines that a long note wraps to. Lines taller than the
// screen by themselves need no laying out to tell.
bool listing_box_fits(QWidget *root, const QString &title, const ListedText &text)
{
    const std::unique_ptr<QMessageBox> box = make_box(root, QMessageBox::Information, title, plain_text(text));
    const int available = box->screen()->availableGeometry().height();
    if (text.lines.size() * box->fontMetrics().lineSpacing() > available)
        return false;
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->show();
    const int title_bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return box->height() + title_bar <= available;
}

// The lines in a text area of half the screen's available height, as wide
// as the longest of them, between the head and the tail, beside the
// information icon, with OK below: the message box's look, in a dialog of
// its own that a style change cannot take apart.
std::unique_ptr<QDialog> long_listing_dialog(QWidget *root, BoxTitles titles, const QString &title,
                                             const ListedText &text)
{
    // A message box's title bar: its title and a close button alone.
    auto dialog = std::make_unique<QDialog>(root, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    open_on_the_primary_screen(dialog.get());
    mark_box(*dialog, title, plain_text(text));
    const int available_height = dialog->screen()->availableGeometry().height();

    auto *icon = new QLabel;
    const int icon_size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog.get());
    icon->setPixmap(
        dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, dialog.get()).pixmap(icon_size));
    icon->setAlignment(Qt::AlignTop);

    // Told to a screen reader as the plain box is, an alert with its title.
    set_accessible_role(dialog.get(), QAccessible::AlertMessage);
    dialog->setAccessibleName(title);

    auto *area = new QPlainTextEdit(text.lines.join(u'\n'));
    area->setReadOnly(true);
    // Read-only, with a caret that the keys move, so that a screen reader
    // can go through the list line by line; Ctrl+A and Ctrl+C still copy.
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Measured on the longest line: the lines differ in their hex digits
    // alone, which the character of slack below covers.
    const auto longest = std::max_element(text.lines.cbegin(), text.lines.cend(),
                                          [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const int widest = longest == text.lines.cend() ? 0 : area->fontMetrics().horizontalAdvance(*longest);
    const int margins = 2 * (area->frameWidth() + qCeil(area->document()->documentMargin()));
    area->setMinimumWidth(widest + margins + area->verticalScrollBar()->sizeHint().width() +
                          area->fontMetrics().averageCharWidth());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    // Enter in the area, which has the keyboard, presses OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto *grid = new QGridLayout(dialog.get());
    // Sized by its contents alone, as a message box is.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    // As a Mac message box: no title in the title bar, the title the bold
    // first line.
    if (titles == BoxTitles::AsFirstLine) {
        QLabel *first_line = box_label(title, false);
        QFont bold = first_line->font();
        bold.setBold(true);
        first_line->setFont(bold);
        grid->addWidget(first_line, row++, 1);
    } else {
        dialog->setWindowTitle(title);
    }
    grid->addWidget(icon, 0, 0, row + 3, 1);
    // The head names the area, as its label: a screen reader says it once,
    // as the area's name, and not again among the alert's texts.
    QLabel *head = box_label(text.head, false);
    head->setBuddy(area);
    grid->addWidget(head, row++, 1);
    grid->addWidget(area, row++, 1);
    if (!text.tail.isEmpty())
        grid->addWidget(box_label(text.tail, true), row, 1);
    grid->addWidget(buttons, ++row, 0, 1, 2);
    // Laid out first with an area of no height, to tell what the rest
    // takes; three lines at the least, and whole lines only, as the document
    // lays them out: the list shows from the document's margin at its top,
    // and the area draws the next line into the margin at its foot, so none
    // is left there.
    area->setFixedHeight(0);
    grid->activate();
    const int line = qCeil(area->document()->documentLayout()->blockBoundingRect(area->document()->firstBlock()).height());
    const int around_lines = 2 * area->frameWidth() + qCeil(area->document()->documentMargin());
    area->setFixedHeight(whole_lines_height(listing_area_height(available_height, dialog->height(),
                                                                dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                                                3 * line + margins),
                                            line, around_lines));
    grid->activate();
    area->setFocus();
    return dialog;
}

BoxEnd show_message_box(QWidget *root, QMessageBox::Icon icon, const BoxMessage &message,
                        const BoxOptions &options)
{
    if (quit_requested())
        return BoxEnd::Rejected;
    const std::unique_ptr<QMessageBox> box = make_box(root, icon, message.title, message.text, options.buttons);
    QAbstractButton *first = box->buttons().constFirst();
    bool by_itself = false;
    QTimer wait;
    if (options.wait_over) {
        QObject::connect(&wait, &QTimer::timeout, box.get(), [&] {
            if (!options.wait_over())
                return;
            wait.stop();
            by_itself = true;
            box->done(QDialog::Accepted);
        });
        wait.start(options.interval);
    }
    run_modal(*box);
    if (by_itself)
        return BoxEnd::ByItself;
    return box->clickedButton() == first ? BoxEnd::Accepted : BoxEnd::Rejected;
}

QString plain_text(const ListedText &text)
{
    QString plain = text.head + QStringLiteral("\n\n") + text.lines.join(u'\n');
    if (!text.tail.isEmpty())
        plain += QStringLiteral("\n\n") + text.tail;
    return plain;
}

void show_listing_box(QWidget *root, const QString &title, const ListedText &text)
{
    if (quit_requested())
        return;
    if (listing_box_fits(root, title, text)) {
        run_modal(*make_box(root, QMessageBox::Information, title, plain_text(text)));
        return;
    }
    const std::unique_ptr<QDialog> dialog = long_listing_dialog(root, this_systems_box_titles(), title, text);
    run_modal(*dialog);
}

#include "message_boxes.h"

#include "event_loops.h"
#include "window_tools.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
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

void show_box(QWidget *root, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    const BoxTexts texts = box_texts(this_systems_box_titles(), title, text);
    QMessageBox box(icon, texts.window_title, texts.text, QMessageBox::Ok, root);
    box.setInformativeText(texts.informative_text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mark_box(box, title, text);
    use_qts_own_box(box);
    run_modal(box);
}

QLabel *box_label(const QString &text, bool wrapped)
{
    auto *label = new QLabel(text);
    label->setWordWrap(wrapped);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// The lines in a text area of half the screen's available height, as wide
// as the longest of them, between the head and the tail, beside the
// information icon, with OK below: the message box's look, in a dialog of
// its own that a style change cannot take apart.
void show_long_listing(QWidget *root, const QString &title, const ListedText &text)
{
    // A message box's title bar: its title and a close button alone.
    QDialog dialog(root, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(title);
    mark_box(dialog, title, plain_text(text));
    const int available_height = dialog.screen()->availableGeometry().height();

    auto *icon = new QLabel;
    const int icon_size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &dialog).pixmap(icon_size));
    icon->setAlignment(Qt::AlignTop);

    auto *area = new QPlainTextEdit(text.lines.join(u'\n'));
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setAccessibleName(text.head);
    // Measured on the longest line: the lines differ in their hex digits
    // alone, which the character of slack below covers.
    const auto longest = std::max_element(text.lines.cbegin(), text.lines.cend(),
                                          [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const int widest = longest == text.lines.cend() ? 0 : area->fontMetrics().horizontalAdvance(*longest);
    const int margins = 2 * (area->frameWidth() + qCeil(area->document()->documentMargin()));
    area->setMinimumWidth(widest + margins + area->verticalScrollBar()->sizeHint().width() +
                          area->fontMetrics().averageCharWidth());
    area->setFixedHeight(available_height / 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // Enter in the area, which has the keyboard, presses OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto *grid = new QGridLayout(&dialog);
    // Sized by its contents alone, as a message box is.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(box_label(text.head, false), 0, 1);
    grid->addWidget(area, 1, 1);
    if (!text.tail.isEmpty())
        grid->addWidget(box_label(text.tail, true), 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    area->setFocus();
    run_modal(dialog);
}

// Whether the plain box of the listing's whole text, title bar included,
// fits its screen's available height. Its size hint leaves out the lines
// that its text wraps to once shown (a long note may take two): two lines
// are kept in hand for them. Lines taller than the screen by themselves
// need no laying out to tell.
bool fits_its_screen(QWidget *root, const QString &title, const ListedText &text)
{
    QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok, root);
    const int available = box.screen()->availableGeometry().height();
    const int line = box.fontMetrics().lineSpacing();
    if (text.lines.size() * line > available)
        return false;
    const BoxTexts texts = box_texts(this_systems_box_titles(), title, plain_text(text));
    box.setText(texts.text);
    box.setInformativeText(texts.informative_text);
    const int title_bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return box.sizeHint().height() + title_bar + 2 * line <= available;
}

} // namespace

void show_message_box(QWidget *root, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (quit_requested())
        return;
    show_box(root, icon, title, text);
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
    if (fits_its_screen(root, title, text))
        show_box(root, QMessageBox::Information, title, plain_text(text));
    else
        show_long_listing(root, title, text);
}

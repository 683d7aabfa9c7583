#include "window_tools.h"

#include "event_loops.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

namespace {

class CloseHandler : public QObject {
public:
    CloseHandler(QWidget *win, std::function<void()> handler) : QObject(win), handler_(std::move(handler)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

} // namespace

QPoint centred_position(QSize screen, QSize window)
{
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

void center_window(QWidget *win)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QSize size = win->size();
    win->move(centred_position(win->screen()->geometry().size(), size));
    win->resize(size);
}

QWidget *create_window(QWidget *root, const QString &title, QSize size)
{
    auto *win = new QWidget(root, Qt::Window);
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setWindowTitle(title);
    win->resize(size);
    return win;
}

void destroy_window(QWidget *win)
{
    win->hide();
    win->deleteLater();
}

void stack_from_top(QWidget *win, const QList<StackedWidget> &widgets)
{
    auto *layout = new QVBoxLayout(win);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int space = 0;
    for (const StackedWidget &stacked : widgets) {
        layout->addSpacing(space + stacked.above);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(stacked.sides, 0, stacked.sides, 0);
        row->addWidget(stacked.widget, 0, stacked.alignment);
        layout->addLayout(row);
        space = stacked.below;
    }
    layout->addSpacing(space);
    layout->addStretch();
}

void set_close_handler(QWidget *win, std::function<void()> handler)
{
    win->installEventFilter(new CloseHandler(win, std::move(handler)));
}

QFont label_font()
{
    return QFont(QStringLiteral("Arial"), 10);
}

namespace {

// Shows the box, its text selectable so that an address can be copied, and
// returns once it is dismissed.
void run_message_box(QMessageBox &box)
{
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The box settles its size only once shown; then it goes to the middle.
    // It may be dismissed while it is being placed, before the wait begins.
    QEventLoop wait;
    QObject::connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    center_window(&box);
    if (box.isVisible())
        run_event_loop(wait);
}

// Whether the box showing the listing's whole text, title bar included,
// fits its screen's available height. Its size hint leaves out the lines
// that its text wraps to once shown (a long note may take two): two lines
// are kept in hand for them. Lines taller than the screen by themselves
// need no laying out to tell.
bool fits_its_screen(const QMessageBox &box, const ListedText &text)
{
    const int available = box.screen()->availableGeometry().height();
    const int line = box.fontMetrics().lineSpacing();
    if (text.lines.size() * line > available)
        return false;
    const int title_bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return box.sizeHint().height() + title_bar + 2 * line <= available;
}

// The lines go into a text area of half the screen's available height, as
// wide as the longest of them, between the box's text and its informative
// text, which QMessageBox lays out in rows of its grid one below the other.
void move_lines_into_text_area(QMessageBox &box, const ListedText &text)
{
    box.setText(text.head);
    box.setInformativeText(text.tail);

    auto *area = new QPlainTextEdit(text.lines.join(u'\n'));
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setAccessibleName(text.head);
    int widest = 0;
    for (const QString &line : text.lines)
        widest = qMax(widest, area->fontMetrics().horizontalAdvance(line));
    const int margins = 2 * (area->frameWidth() + qCeil(area->document()->documentMargin()));
    area->setMinimumWidth(widest + margins + area->verticalScrollBar()->sizeHint().width() +
                          area->fontMetrics().averageCharWidth());
    area->setFixedHeight(box.screen()->availableGeometry().height() / 2);

    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    int text_row = 0, column = 0, span = 0;
    grid->getItemPosition(grid->indexOf(box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))), &text_row,
                          &column, &span, &span);
    // Every item below the text moves one row down, the last first.
    for (int index = grid->count() - 1; index >= 0; --index) {
        int row = 0, item_column = 0, row_span = 0, column_span = 0;
        grid->getItemPosition(index, &row, &item_column, &row_span, &column_span);
        if (row > text_row)
            grid->addItem(grid->takeAt(index), row + 1, item_column, row_span, column_span);
    }
    grid->addWidget(area, text_row + 1, column);
    area->setFocus();
}

} // namespace

void show_message_box(QWidget *root, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (quit_requested())
        return;
    QMessageBox box(icon, title, text, QMessageBox::Ok, root);
    run_message_box(box);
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
    QMessageBox box(QMessageBox::Information, title, plain_text(text), QMessageBox::Ok, root);
    if (!fits_its_screen(box, text))
        move_lines_into_text_area(box, text);
    run_message_box(box);
}

void close_every_window(QWidget *root)
{
    qDeleteAll(root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

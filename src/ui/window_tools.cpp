#include "window_tools.h"

#include "event_loops.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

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

// In the middle of the screen, as every window, and moved into the screen's
// available area where its frame would reach past it.
void place_whole_on_screen(QWidget *win)
{
    const QRect available = win->screen()->availableGeometry();
    const QSize frame = win->frameGeometry().size();
    const QPoint centred = centred_position(win->screen()->geometry().size(), win->size());
    win->move(qMax(available.left(), qMin(centred.x(), available.right() + 1 - frame.width())),
              qMax(available.top(), qMin(centred.y(), available.bottom() + 1 - frame.height())));
}

// A box may settle its size only after it is first shown (a message box lays
// itself out anew as it is polished, or as the style changes): each new
// size is placed again.
class KeptWholeOnScreen : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            place_whole_on_screen(static_cast<QWidget *>(object));
        return false;
    }
};

} // namespace

void run_modal(QDialog &dialog)
{
    // It may be dismissed while it is being placed, before the wait begins.
    QEventLoop wait;
    QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    place_whole_on_screen(&dialog);
    dialog.installEventFilter(new KeptWholeOnScreen(&dialog));
    if (dialog.isVisible())
        run_event_loop(wait);
}

void close_every_window(QWidget *root)
{
    qDeleteAll(root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

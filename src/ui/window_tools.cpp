#include "window_tools.h"

#include "event_loops.h"
#include "placement.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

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

// Puts the top-left corner of the window's frame at position. Qt takes a
// move of a window that has no native window yet for its frame's place, and
// so it does once the window is on the screen, framed. In between (a box
// settles its size as it is shown) a move places the window's own area, by
// a frame that the window manager has not reported yet: the frame would
// stand a title bar higher than on another start. There the native
// window's frame position is set too, which holds either way.
void put_frame_at(QWidget *win, QPoint position)
{
    win->move(position);
    if (win->testAttribute(Qt::WA_WState_Created) && win->windowHandle() && !win->windowHandle()->isVisible())
        win->windowHandle()->setFramePosition(position);
}

const char ACCESSIBLE_ROLE_PROPERTY[] = "orvane_accessible_role";
const char ACCESSIBLE_BUSY_PROPERTY[] = "orvane_accessible_busy";

// Qt's widget with its role set, and busy where it is marked so: Qt's
// public accessibility API sets a state only in an interface of one's own.
struct AccessibleWithItsRole : QAccessibleWidget {
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = widget()->property(ACCESSIBLE_BUSY_PROPERTY).toBool();
        return state;
    }
};

QAccessibleInterface *accessible_with_its_role(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = object->property(ACCESSIBLE_ROLE_PROPERTY);
    if (!widget || !role.isValid())
        return nullptr;
    return new AccessibleWithItsRole(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void center_window(QWidget *win)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QSize size = win->size();
    put_frame_at(win, centred_position(win->screen()->geometry(), size));
    win->resize(size);
}

void set_accessible_role(QWidget *widget, QAccessible::Role role)
{
    // Qt asks the factories installed last first, before its own.
    static const bool installed = [] {
        QAccessible::installFactory(accessible_with_its_role);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(ACCESSIBLE_ROLE_PROPERTY, int(role));
}

void set_accessible_busy(QWidget *bar)
{
    bar->setProperty(ACCESSIBLE_BUSY_PROPERTY, true);
    set_accessible_role(bar, QAccessible::ProgressBar);
}

Qt::WindowModality waiting_modality()
{
#if defined(Q_OS_MACOS)
    return Qt::NonModal;
#else
    return Qt::ApplicationModal;
#endif
}

void open_on_the_primary_screen(QWidget *win)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    win->setScreen(primary);
    // Where it stands decides it as well, once Qt has made a window for it
    // (as it makes one for root, the owner of each box it shows).
    win->move(primary->geometry().topLeft());
}

QWidget *create_window(QWidget *root, const QString &title, QSize size)
{
    auto *win = new QWidget(root, Qt::Window);
    open_on_the_primary_screen(win);
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setWindowTitle(title);
    set_accessible_role(win, QAccessible::Dialog);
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

// The window's size with its frame: the window manager's, once it has
// framed the window; before that (and where none frames it) a title bar's
// height above the window, as most desktops add.
QSize frame_size(const QWidget *win)
{
    const QMargins margins = win->windowHandle() ? win->windowHandle()->frameMargins() : QMargins();
    if (!margins.isNull())
        return win->size().grownBy(margins);
    return win->size() + QSize(0, win->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// In the middle of its screen, as every window, and moved into the screen's
// available area where its frame would reach past it.
void place_whole_on_screen(QWidget *win)
{
    const QScreen *screen = win->screen();
    put_frame_at(win, kept_within(screen->availableGeometry(), centred_position(screen->geometry(), win->size()),
                                  frame_size(win)));
}

// A box may settle its size only as it is shown (a message box lays itself
// out anew then, or as the style changes): each new size is placed again.
// A window manager may still place a window its own way as it maps it (it
// did under load, though the window came with its position): where it has
// moved the window before the window first became active, it is placed
// again. A move after that is the user's.
class KeptWholeOnScreen : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            active_once_ = true;
        const bool moved_by_the_window_manager =
            event->type() == QEvent::Move && event->spontaneous() && !active_once_;
        if (event->type() == QEvent::Resize || moved_by_the_window_manager)
            place_whole_on_screen(static_cast<QWidget *>(object));
        return false;
    }

private:
    bool active_once_ = false;
};

} // namespace

void run_modal(QDialog &dialog)
{
    QEventLoop wait;
    QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    dialog.setWindowModality(waiting_modality());
    dialog.ensurePolished();
    dialog.adjustSize();
    place_whole_on_screen(&dialog);
    dialog.installEventFilter(new KeptWholeOnScreen(&dialog));
    dialog.show();
    // A box settles its size as it is shown, and is placed anew then, before
    // it is on the screen, where a move counts its own area, not its frame.
    // It may be dismissed as it is shown, before the wait begins.
    if (dialog.isVisible())
        run_event_loop(wait);
}

void close_every_window(QWidget *root)
{
    qDeleteAll(root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

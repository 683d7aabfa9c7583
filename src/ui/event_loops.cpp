#include "event_loops.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QWidget>

namespace {

bool quit_was_requested = false;
// The loops that run_event_loop runs, innermost last.
QList<QEventLoop *> running_loops;

// Takes the Quit event before the application does: it would close every
// window, so that the selection window's close control reads as no choice,
// and end every loop for good, so that each later window flashes past.
class QuitWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        quit_was_requested = true;
        for (QEventLoop *loop : std::as_const(running_loops))
            loop->exit(EXIT_SUCCESS);
        return true;
    }
};

} // namespace

void watch_for_quit(QWidget *root)
{
    quit_was_requested = false;
    QCoreApplication::instance()->installEventFilter(new QuitWatch(root));
}

bool quit_requested()
{
    return quit_was_requested;
}

int run_event_loop(QEventLoop &loop)
{
    if (quit_was_requested)
        return EXIT_SUCCESS;
    running_loops.append(&loop);
    const int status = loop.exec();
    running_loops.removeOne(&loop);
    return status;
}

#include "scan_thread.h"

#include "discovery/sweep.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

// Used on the UI thread only, which the thread object belongs to and which
// deletes it once the thread has finished.
QPointer<QThread> scan_thread;

// Where the outcome goes: context, until it is destroyed on the UI thread.
struct HandOver {
    std::mutex mutex;
    QObject *context = nullptr;
};

ScanOutcome perform_scan(const InterfaceEntry &interface, const ScanSystem &scan)
{
    const ScanResult result = scan_subnet(interface, scan);
    return {.gateways = result.gateways,
            .error = result.error,
            .cache_cleared = result.cache_cleared,
            .neighbour_table_full = result.neighbour_table_full && result.neighbour_limit_read,
            .neighbour_table_may_be_full = result.neighbour_table_full && !result.neighbour_limit_read,
            .some_not_pinged = result.some_not_pinged,
            .link_lost = result.link_lost,
            .link_returned = result.link_returned};
}

} // namespace

void start_scan_thread(const InterfaceEntry &interface, const ScanSystem &scan, QObject *context,
                       std::function<void(const ScanOutcome &)> on_done)
{
    const auto hand_over = std::make_shared<HandOver>();
    hand_over->context = context;
    // Emitted on the UI thread as context goes; the scan thread cannot post
    // to it while this waits for the lock, nor after.
    QObject::connect(context, &QObject::destroyed, [hand_over] {
        const std::lock_guard lock(hand_over->mutex);
        hand_over->context = nullptr;
    });

    scan_thread = QThread::create([interface, scan, hand_over, on_done] {
        const ScanOutcome outcome = perform_scan(interface, scan);
        // Queued to the UI thread; a queued call to an object deleted before
        // it is delivered is dropped.
        const std::lock_guard lock(hand_over->mutex);
        if (hand_over->context) {
            QMetaObject::invokeMethod(hand_over->context, [on_done, outcome] { on_done(outcome); },
                                      Qt::QueuedConnection);
        }
    });
    QObject::connect(scan_thread, &QThread::finished, scan_thread, &QObject::deleteLater);
    scan_thread->start();
}

bool scan_thread_finished()
{
    // wait() answers true only once the thread is no longer running, which
    // Qt marks at the very end of its teardown; isFinished() is true already
    // while it is under way.
    return !scan_thread || scan_thread->wait(QDeadlineTimer(0));
}

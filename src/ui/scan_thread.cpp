#include "scan_thread.h"

#include "discovery/sweep.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

std::atomic<int> running_scans = 0;

// Where the outcome goes: context, until it is destroyed on the UI thread.
struct HandOver {
    std::mutex mutex;
    QObject *context = nullptr;
};

} // namespace

void start_scan_thread(const InterfaceEntry &interface, const ScanSystem &scan, QObject *context,
                       std::function<void(const GatewaySearch &)> on_done)
{
    const auto hand_over = std::make_shared<HandOver>();
    hand_over->context = context;
    // Emitted on the UI thread as context goes; the scan thread cannot post
    // to it while this waits for the lock, nor after.
    QObject::connect(context, &QObject::destroyed, [hand_over] {
        const std::lock_guard lock(hand_over->mutex);
        hand_over->context = nullptr;
    });

    ++running_scans;
    const auto perform_scan = [interface, scan, hand_over, on_done] {
        GatewaySearch outcome;
        if (std::optional<QString> error = ping_subnet(interface, scan))
            outcome.error = std::move(error);
        else
            outcome = find_orvane_gateways(scan);
        // Queued to the UI thread; a queued call to an object deleted before
        // it is delivered is dropped.
        const std::lock_guard lock(hand_over->mutex);
        if (hand_over->context) {
            QMetaObject::invokeMethod(hand_over->context, [on_done, outcome] { on_done(outcome); },
                                      Qt::QueuedConnection);
        }
        --running_scans;
    };
    QThread *thread = QThread::create(perform_scan);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool scan_still_running()
{
    return running_scans > 0;
}

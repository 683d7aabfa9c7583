#include "scan_thread.h"

#include "discovery/sweep.h"

#include <QMetaObject>
#include <QThread>

void start_scan_thread(const InterfaceEntry &interface, const ScanSystem &scan, QObject *context,
                       std::function<void(const GatewaySearch &)> on_done)
{
    const auto perform_scan = [interface, scan, context, on_done] {
        GatewaySearch outcome;
        if (std::optional<QString> error = ping_subnet(interface, scan))
            outcome.error = std::move(error);
        else
            outcome = find_orvane_gateways(scan);
        // Queued to the UI thread, where context waits in its event loop for
        // this; a queued call to an object deleted meanwhile is dropped.
        QMetaObject::invokeMethod(context, [on_done, outcome] { on_done(outcome); }, Qt::QueuedConnection);
    };
    QThread *thread = QThread::create(perform_scan);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

#include "progress_window.h"

#include "event_loops.h"
#include "message_boxes.h"
#include "report.h"
#include "scan_thread.h"
#include "texts.h"
#include "window_tools.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

QWidget *create_progress_window(QWidget *root)
{
    QWidget *progress_win = create_window(root, progress_window_title(), {400, 120});
    progress_win->setFixedSize(400, 120);

    auto *label = new QLabel(progress_text());
    label->setFont(label_font());
    label->setAlignment(Qt::AlignHCenter);
    // No range: the toolkit's busy animation, which shows activity and no amount.
    auto *progress = new QProgressBar;
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    set_accessible_busy(progress);
    // Named by the label above it, for a screen reader.
    label->setBuddy(progress);
    stack_from_top(progress_win, {{label, 10, 10}, {progress, 5, 5, {}, 10}});
    return progress_win;
}

} // namespace

void run_scan_with_progress(const InterfaceEntry &interface, QWidget *root, const ScanSystem &scan,
                            QEventLoop &loop)
{
    // Closing this window leaves the scan running; the report still follows.
    const QPointer<QWidget> progress_win = create_progress_window(root);
    center_window(progress_win);
    progress_win->show();
    QCoreApplication::processEvents();
    // A Quit that came while the window was drawn starts no scan.
    if (quit_requested())
        return;

    start_scan_thread(interface, scan, &loop, [root, progress_win, &loop](const ScanOutcome &outcome) {
        delete progress_win;
        if (outcome.error) {
            show_message_box(root, QMessageBox::Critical, scan_failed_box(*outcome.error));
            loop.exit(EXIT_FAILURE);
            return;
        }
        display_orvane_results(outcome, root);
        loop.exit(EXIT_SUCCESS);
    });
}

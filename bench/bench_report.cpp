// Showing the report: the real box on the offscreen platform, from the call
// until the box is on the screen, for a /20 full of gateways (4,094 lines)
// against four, and against the floor of a bare text area shown with the
// same 4,094 lines, alternating, in rounds; OK is pressed as soon as it
// shows.
//
//   bench_report [ROUNDS]

#include "ui/report.h"
#include "median.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when a box shows, and presses its OK once that event is handled.
class Dismisser : public QObject {
public:
    Clock::time_point shown;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *box = qobject_cast<QDialog *>(object);
        if (box && event->type() == QEvent::Show) {
            shown = Clock::now();
            QAbstractButton *ok = box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        }
        return false;
    }
};

ScanOutcome gateways(int count)
{
    ScanOutcome outcome{.cache_cleared = true};
    for (int host = 1; host <= count; ++host)
        outcome.gateways.append({QStringLiteral("10.1.%1.%2").arg(host / 256).arg(host % 256),
                                 QStringLiteral("0:8:0:4a:%1:%2").arg(host / 256 + 16, 0, 16).arg(host % 256 + 16, 0, 16)});
    return outcome;
}

double seconds_to_show(const ScanOutcome &outcome, QWidget *root, Dismisser &dismisser)
{
    const Clock::time_point start = Clock::now();
    display_orvane_results(outcome, root);
    return std::chrono::duration<double>(dismisser.shown - start).count();
}

// The floor: the lines alone, in a text area shown on the screen.
double seconds_to_show_area(const ScanOutcome &outcome)
{
    const Clock::time_point start = Clock::now();
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    QPlainTextEdit area(lines.join(u'\n'));
    area.resize(400, 384);
    area.show();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    QWidget root;
    Dismisser dismisser;
    app.installEventFilter(&dismisser);
    const ScanOutcome few = gateways(4);
    const ScanOutcome many = gateways(4094);
    seconds_to_show(few, &root, dismisser);
    std::vector<double> few_times, many_times, area_times;
    for (int round = 0; round < rounds; ++round) {
        few_times.push_back(seconds_to_show(few, &root, dismisser));
        many_times.push_back(seconds_to_show(many, &root, dismisser));
        area_times.push_back(seconds_to_show_area(many));
    }
    const double few_median = median(few_times), many_median = median(many_times), area_median = median(area_times);
    std::printf("report shown: 4,094 lines %.1f ms, 4 lines %.1f ms, a bare text area of the 4,094 lines %.1f ms "
                "(median of %d rounds): %.2f times the floor (goal: at most 1.5)\n",
                many_median * 1000, few_median * 1000, area_median * 1000, rounds, many_median / area_median);
    return 0;
}

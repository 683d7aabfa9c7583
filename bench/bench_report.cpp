// Showing the report: the real box on the offscreen platform, from the call
// until its lines are first painted (the first Paint event of the widget
// that holds them), for a /20 full of gateways (4,094 lines) against four,
// and against the floor of a bare text area shown with the same 4,094 lines,
// timed to the same event. The long report and the area take turns going
// first (AB, BA, AB, ...); OK is pressed as soon as the lines are painted.
//
//   bench_report [ROUNDS]

#include "ui/report.h"
#include "median.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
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

// Whether the widget holds the shown lines: a text area's viewport, or the
// label of a plain box with the report's head.
bool holds_the_lines(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    if (qobject_cast<QPlainTextEdit *>(widget->parentWidget()))
        return true;
    auto *label = qobject_cast<QLabel *>(widget);
    return label && label->text().contains(QStringLiteral("IP: "));
}

// Notes when the lines are first painted, then presses the box's OK, or
// ends the wait for the bare area.
class FirstPaint : public QObject {
public:
    Clock::time_point painted;
    QEventLoop *waiting = nullptr;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !holds_the_lines(object) || done_)
            return false;
        done_ = true;
        painted = Clock::now();
        if (waiting) {
            waiting->quit();
        } else if (auto *box = qobject_cast<QDialog *>(static_cast<QWidget *>(object)->window())) {
            QAbstractButton *ok = box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        }
        return false;
    }

    void arm(QEventLoop *loop = nullptr)
    {
        done_ = false;
        waiting = loop;
    }

private:
    bool done_ = true;
};

ScanOutcome gateways(int count)
{
    ScanOutcome outcome{.cache_cleared = true};
    for (int host = 1; host <= count; ++host)
        outcome.gateways.append({QStringLiteral("10.1.%1.%2").arg(host / 256).arg(host % 256),
                                 QStringLiteral("0:8:0:4a:%1:%2").arg(host / 256 + 16, 0, 16).arg(host % 256 + 16, 0, 16)});
    return outcome;
}

double seconds_to_show(const ScanOutcome &outcome, QWidget *root, FirstPaint &paint)
{
    paint.arm();
    const Clock::time_point start = Clock::now();
    display_orvane_results(outcome, root);
    return std::chrono::duration<double>(paint.painted - start).count();
}

// The floor: the lines alone, in a text area shown on the screen.
double seconds_to_show_area(const ScanOutcome &outcome, FirstPaint &paint)
{
    QEventLoop wait;
    paint.arm(&wait);
    const Clock::time_point start = Clock::now();
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    QPlainTextEdit area(lines.join(u'\n'));
    area.resize(400, 384);
    area.show();
    wait.exec();
    return std::chrono::duration<double>(paint.painted - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    QWidget root;
    FirstPaint paint;
    app.installEventFilter(&paint);
    const ScanOutcome few = gateways(4);
    const ScanOutcome many = gateways(4094);
    seconds_to_show(few, &root, paint);
    seconds_to_show(many, &root, paint);
    seconds_to_show_area(many, paint);
    std::vector<double> few_times, many_times, area_times, ratios;
    for (int round = 0; round < rounds; ++round) {
        few_times.push_back(seconds_to_show(few, &root, paint));
        if (round % 2 == 0) {
            many_times.push_back(seconds_to_show(many, &root, paint));
            area_times.push_back(seconds_to_show_area(many, paint));
        } else {
            area_times.push_back(seconds_to_show_area(many, paint));
            many_times.push_back(seconds_to_show(many, &root, paint));
        }
        ratios.push_back(many_times.back() / area_times.back());
        std::printf("round %d (%s first): 4,094 lines %.1f ms, bare area %.1f ms, ratio %.2f\n", round + 1,
                    round % 2 == 0 ? "report" : "area", many_times.back() * 1000, area_times.back() * 1000,
                    ratios.back());
    }
    std::printf("report painted: 4,094 lines %.1f ms, 4 lines %.1f ms, a bare text area of the 4,094 lines %.1f ms "
                "(medians of %d rounds); median of the rounds' ratios %.2f times the floor (goal: at most 1.5)\n",
                median(many_times) * 1000, median(few_times) * 1000, median(area_times) * 1000, rounds,
                median(ratios));
    return 0;
}

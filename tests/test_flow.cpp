#include "fake_system.h"
#include "scripted_user.h"
#include "stand_ins.h"
#include "ui/confirmation_window.h"
#include "ui/flow.h"
#include "ui/report.h"
#include "ui/scan_thread.h"
#include "ui/selection_window.h"
#include "ui/message_boxes.h"
#include "ui/window_tools.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

const QString greeting =
    "box: Information | Orvane Gateway Finder | This program will help you find the IP address of one or more "
    "Orvane Gateways on a network.";

const QString two_gateways = "? (192.168.1.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n"
                             "? (192.168.1.41) at 0:8:0:4b:20:11 on en0 ifscope [ethernet]\n"
                             "? (192.168.1.50) at 0:8:0:50:20:11 on en0 ifscope [ethernet]\n";

// Every note a report can have, as the user reads them under its list.
const QString every_note =
    "The ARP cache could not be cleared, so some of these addresses may be out of date.\n\nThe system's neighbour "
    "table was full, so some Orvane Gateways may be missing.\n\nSome addresses could not be pinged, so Orvane "
    "Gateways among them may be missing.\n\nThe network link was lost during the scan, so the rest of the subnet "
    "was not reached.";

// The report's lines for that many gateways, from 10.1.0.1 on.
QStringList gateway_lines(int gateways)
{
    QStringList lines;
    for (int host = 1; host <= gateways; ++host)
        lines << QString("IP: 10.1.%1.%2 - MAC: 0:8:0:4a:1c:2f").arg(host / 256).arg(host % 256);
    return lines;
}

// The most gateways whose report, with that tail, the program shows in
// the plain box on this screen, by its own measure; found by halving.
int most_gateways_in_a_plain_box(const QString &tail)
{
    int fits = 0;
    int too_many = 4095;
    while (too_many - fits > 1) {
        const int middle = (fits + too_many) / 2;
        const ListedText text{"The following Orvane Gateways were detected:", gateway_lines(middle), tail};
        (listing_box_fits(nullptr, "Orvane Gateways Found", text) ? fits : too_many) = middle;
    }
    return fits;
}

// The report of two_gateways, as the user sees it.
const QString two_gateways_found = "box: Information | Orvane Gateways Found | The following Orvane Gateways were detected:\n\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f\nIP: 192.168.1.41 - MAC: 0:8:0:4b:20:11";

const QList<PlatformInterface> lan = {
    {"lo0", {ipv4("127.0.0.1", "255.0.0.0")}},
    {"en0", {ipv4("192.168.1.37", "255.255.255.0"), ipv4("10.0.0.9", "255.255.255.252")}},
};

// Answers the listing with the given text; every other command succeeds.
FakeSystem printing_listing(const QString &listing)
{
    FakeSystem fake;
    fake.answer = [listing](const QStringList &argv) {
        return argv == QStringList{"arp", "-an"} ? printed(listing) : CommandResult{.started = true};
    };
    return fake;
}

struct Run {
    QStringList log;
    QStringList steps_left;
    QList<ScriptedUser::Window> windows;
    QList<ScriptedUser::BoxAtOk> boxes_at_ok;
    QStringList beside_boxes;
    int status;
    int windows_left;
};

Run run_program(const QList<PlatformInterface> &interfaces, const ScanSystem &scan, const QStringList &steps,
                std::function<void()> on_release = {}, const LocalNetworkCheck &local_network = {},
                std::function<bool()> until = {})
{
    ScriptedUser user(steps);
    user.on_release = std::move(on_release);
    user.until = std::move(until);
    auto root = std::make_unique<QWidget>();
    const int status = main_flow(root.get(), {[interfaces] { return interfaces; }, scan, local_network});
    if (!user.failure().isEmpty())
        QTest::qFail(qPrintable(user.failure()), __FILE__, __LINE__);
    QCoreApplication::processEvents();
    int windows_left = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows_left += widget->isVisible() ? 1 : 0;
    return {user.log, user.steps_left(), user.windows, user.boxes_at_ok, user.beside_boxes, status, windows_left};
}

Run run_program(const QList<PlatformInterface> &interfaces, const FakeSystem &fake, const QStringList &steps,
                std::function<void()> on_release = {}, const LocalNetworkCheck &local_network = {})
{
    return run_program(interfaces, fake.system(bsd_commands()), steps, std::move(on_release), local_network);
}

// Gateways listed (two_gateways unless given), with the flush held until
// the gate is released.
FakeSystem flush_held_at(const std::shared_ptr<QSemaphore> &gate, const QString &listing = two_gateways)
{
    FakeSystem fake = printing_listing(listing);
    fake.answer = [gate, listing = fake.answer](const QStringList &argv) {
        if (argv.first() == "sudo")
            gate->acquire();
        return listing(argv);
    };
    return fake;
}

// Local network access as macOS answers the check: the first answer, then a
// refusal until the user allows it, however often it is asked (the program
// asks again while it waits); and the addresses it was asked for.
struct LocalNetworkAnswers {
    LocalNetworkProbe first = LocalNetworkProbe::Sent;
    bool allowed = false;
    QStringList asked;
};

LocalNetworkCheck answering(const std::shared_ptr<LocalNetworkAnswers> &answers)
{
    return [answers](quint32 address) {
        answers->asked.append(ipv4_text(address));
        if (answers->asked.size() == 1)
            return answers->first;
        return answers->allowed ? LocalNetworkProbe::Sent : LocalNetworkProbe::Refused;
    };
}

// The processes this one started that are still there, as pgrep lists
// them on Linux and macOS alike (by its path: stand-ins may be the whole
// search path). Where pgrep cannot look, that is said in their place.
QStringList child_processes()
{
    QProcess pgrep;
    pgrep.start("/usr/bin/pgrep", {"-P", QString::number(QCoreApplication::applicationPid())});
    if (!pgrep.waitForFinished() || pgrep.exitStatus() != QProcess::NormalExit || pgrep.exitCode() > 1)
        return {"pgrep could not look: " + pgrep.errorString() + " " + pgrep.readAllStandardError()};
    return QString::fromLatin1(pgrep.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

Q_DECLARE_METATYPE(LocalNetworkProbe)

class TestFlow : public QObject {
    Q_OBJECT

private slots:
    void ways_through_data()
    {
        QTest::addColumn<QList<PlatformInterface>>("interfaces");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("status");

        const QStringList selection = {
            "hide: Orvane Gateway Finder", "show: Select Network Interface", "label: Choose a network interface:",
            "options: en0 - 192.168.1.37 (Subnet Mask: 255.255.255.0) | en0 - 10.0.0.9 (Subnet Mask: "
            "255.255.255.252) (shown: 0)"};
        const QStringList confirmation_24 = {"hide: Select Network Interface", "show: Network Scan Info",
                                             "label: Scanning subnet: 192.168.1.0/24\nSubnet Mask: 255.255.255.0"};
        const QStringList progress = {"hide: Network Scan Info", "show: Scanning Network",
                                      "label: Scanning network for Orvane Gateways.\nThis could take several "
                                      "minutes.\nPlease wait...",
                                      "hide: Scanning Network"};

        QTest::newRow("gateways found")
            << lan << two_gateways
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                           "Network Scan Info: press Proceed", "Orvane Gateways Found: ok"}
            << QStringList{greeting} + selection + confirmation_24 + progress +
                   QStringList{"box: Information | Orvane Gateways Found | The following Orvane Gateways were "
                               "detected:\n\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f\nIP: 192.168.1.41 - MAC: "
                               "0:8:0:4b:20:11",
                               "hide: Orvane Gateways Found"}
            << 0;
        QTest::newRow("none found")
            << lan << "? (192.168.1.50) at 0:8:0:50:20:11 on en0 ifscope [ethernet]\n"
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                           "Network Scan Info: press Proceed", "No Orvane Gateways: ok"}
            << QStringList{greeting} + selection + confirmation_24 + progress +
                   QStringList{"box: Information | No Orvane Gateways | No Orvane Gateways were detected on the "
                               "network.",
                               "hide: No Orvane Gateways"}
            << 0;
        QTest::newRow("second option chosen")
            << lan << two_gateways
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: choose 1",
                           "Select Network Interface: press Select", "Network Scan Info: press Cancel"}
            << QStringList{greeting} + selection +
                   QStringList{"hide: Select Network Interface", "show: Network Scan Info",
                               "label: Scanning subnet: 10.0.0.8/30\nSubnet Mask: 255.255.255.252\nTotal Hosts to "
                               "be pinged: 2\n\nThis may take a very long time!",
                               "hide: Network Scan Info"}
            << 0;
        QTest::newRow("confirmation closed is Cancel")
            << lan << two_gateways
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                           "Network Scan Info: close"}
            << QStringList{greeting} + selection + confirmation_24 + QStringList{"hide: Network Scan Info"} << 0;
        QTest::newRow("selection closed")
            << lan << two_gateways
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: close", "Selection Canceled: ok"}
            << QStringList{greeting} + selection +
                   QStringList{"hide: Select Network Interface",
                               "box: Critical | Selection Canceled | No network interface was selected. Exiting.",
                               "hide: Selection Canceled"}
            << 0;
        QTest::newRow("no qualifying address")
            << QList<PlatformInterface>{{"lo", {ipv4("127.0.0.1", "255.0.0.0")}},
                                        {"eth0", {ipv4("203.0.113.5", "255.255.255.0")}}}
            << two_gateways << QStringList{"Orvane Gateway Finder: ok", "No Interfaces Found: ok"}
            << QStringList{greeting, "hide: Orvane Gateway Finder",
                           "box: Critical | No Interfaces Found | No matching network interfaces found in the "
                           "allowed subnets.",
                           "hide: No Interfaces Found"}
            << 0;
        QTest::newRow("netmask forming no network")
            << QList<PlatformInterface>{{"en0", {ipv4("192.168.1.37", "255.0.255.0")}}} << two_gateways
            << QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                           "Invalid Subnet Mask: ok"}
            << QStringList{greeting, "hide: Orvane Gateway Finder", "show: Select Network Interface",
                           "label: Choose a network interface:",
                           "options: en0 - 192.168.1.37 (Subnet Mask: 255.0.255.0) (shown: 0)",
                           "hide: Select Network Interface",
                           "box: Critical | Invalid Subnet Mask | The address 192.168.1.37 of en0 has the subnet "
                           "mask \"255.0.255.0\", which does not form an IPv4 network, so its subnet cannot be "
                           "scanned. Exiting.",
                           "hide: Invalid Subnet Mask"}
            << 1;
    }

    void ways_through()
    {
        QFETCH(QList<PlatformInterface>, interfaces);
        QFETCH(QString, listing);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, status);
        const Run run = run_program(interfaces, printing_listing(listing), steps);
        QCOMPARE(run.log, expected);
        QCOMPARE(run.steps_left, QStringList{});
        QCOMPARE(run.status, status);
        QCOMPARE(run.windows_left, 0);
        // No box shares the screen with another window of the program: on
        // macOS none is modal, and there is nothing for modality to hold off.
        QCOMPARE(run.beside_boxes, QStringList{});
    }

    void chosen_entry_is_swept()
    {
        const FakeSystem fake = printing_listing(two_gateways);
        run_program(lan, fake,
                    {"Orvane Gateway Finder: ok", "Select Network Interface: choose 1",
                     "Select Network Interface: press Select", "Network Scan Info: press Proceed",
                     "Orvane Gateways Found: ok"});
        QCOMPARE(fake.log->events, (QStringList{"run: sudo arp -d -i en0 -a", "pause: 2000",
                                                "run: ping -c 1 -i 0.002 -W 1 10.0.0.9", "run: ping -c 1 -i 0.002 -W 1 10.0.0.10",
                                                "pause: 3000", "run: arp -an"}));
    }

    void scan_errors_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("ping missing") << "ping" << not_started()
                                      << "The network scan could not be completed.\n\nThe command \"ping\" could "
                                         "not be started: execvp: No such file or directory";
        QTest::newRow("listing missing") << "arp" << not_started()
                                         << "The network scan could not be completed.\n\nThe command \"arp -an\" "
                                            "could not be started: execvp: No such file or directory";
        QTest::newRow("listing failed")
            << "arp" << CommandResult{.started = true, .failed = true, .standard_error = "arp: permission denied"}
            << "The network scan could not be completed.\n\nThe command \"arp -an\" failed.\n\narp: permission denied";
    }

    void scan_errors()
    {
        QFETCH(QString, failing);
        QFETCH(CommandResult, result);
        QFETCH(QString, text);
        FakeSystem fake;
        fake.answer = [failing, result](const QStringList &argv) {
            return argv.first() == failing ? result : CommandResult{.started = true};
        };
        const Run run = run_program(lan, fake,
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Scan Failed: ok"});
        QCOMPARE(run.log.mid(run.log.indexOf("show: Scanning Network")),
                 (QStringList{"show: Scanning Network",
                              "label: Scanning network for Orvane Gateways.\nThis could take several minutes.\n"
                              "Please wait...",
                              "hide: Scanning Network", "box: Critical | Scan Failed | " + text,
                              "hide: Scan Failed"}));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.windows_left, 0);
    }

    // Through the real runner, against stand-in commands: what they could
    // not do, and what ping wrote of a request it could not send, reach the
    // box.
    void real_command_failures_data()
    {
        QTest::addColumn<QByteArray>("ping");
        QTest::addColumn<QByteArray>("arp");
        QTest::addColumn<QString>("text");
        QTest::newRow("ping missing") << QByteArray() << QByteArray() << "\n\nThe command \"ping\" could not be started: ";
        QTest::newRow("listing missing") << QByteArray("exit 2") << QByteArray()
                                         << "\n\nThe command \"arp -an\" could not be started: ";
        QTest::newRow("listing fails") << QByteArray("exit 2")
                                       << QByteArray("echo 'arp: sysctl: Operation not permitted' >&2; exit 1")
                                       << "\n\nThe command \"arp -an\" failed.\n\narp: sysctl: Operation not permitted";
        // BSD ping's way with the interface down: the words, and the status of no reply.
        QTest::newRow("no request sent")
            << QByteArray("echo 'PING 10.0.0.0 (10.0.0.0): 56 data bytes'; echo 'ping: sendto: Network is down' >&2; exit 2")
            << QByteArray("exit 0")
            << "\n\nNo address of the subnet could be pinged.\nA ping could not send its request:\n\nping: sendto: Network is down";
    }

    void real_command_failures()
    {
        QFETCH(QByteArray, ping);
        QFETCH(QByteArray, arp);
        QFETCH(QString, text);
        // The stand-ins are the whole search path: no real command is reached.
        StandIns stand_ins;
        stand_ins.add("sudo", "exit 1");
        if (!ping.isEmpty())
            stand_ins.add("ping", ping);
        if (!arp.isEmpty())
            stand_ins.add("arp", arp);
        const Run run = run_program(
            {{"en0", {ipv4("10.0.0.1", "255.255.255.254")}}}, {bsd_commands(), run_command, [](auto) {}, [] { return FlushRights{.at_foreground_terminal = true}; }},
            {"Orvane Gateway Finder: ok", "Select Network Interface: press Select", "Network Scan Info: press Proceed",
             "Scan Failed: ok"});
        const QStringList tail = run.log.mid(run.log.indexOf("hide: Scanning Network"));
        QCOMPARE(tail.size(), 3);
        QVERIFY2(tail[1].startsWith("box: Critical | Scan Failed | The network scan could not be completed."),
                 qPrintable(tail[1]));
        QVERIFY2(tail[1].contains(text), qPrintable(tail[1]));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.windows_left, 0);
        QCOMPARE(child_processes(), QStringList{});
    }

    // Checked on Proceed, before anything is flushed or pinged; only a refusal
    // stops the scan. While a box waits for macOS's answer the check is made
    // again, and once it is allowed the box closes by itself and the scan
    // runs; OK before the answer says that access is not allowed yet and
    // offers to try again; only a try that is still refused says "Denied".
    void local_network_access_data()
    {
        QTest::addColumn<LocalNetworkProbe>("first");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("press_when_allowed");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("status");

        const QString asked_box =
            "box: Information | Local Network Access | The scan needs to reach devices on the local network.\n\nIf "
            "macOS asks whether Orvane Gateway Finder may reach devices on the local network, choose Allow. Then "
            "press OK.";
        const QString not_yet_box =
            "box: Information | Local Network Access Not Allowed Yet | macOS has not allowed Orvane Gateway Finder "
            "to reach devices on the local network yet.\n\nIf macOS asks, choose Allow, and the scan starts. Once "
            "you have answered, press Try Again. | buttons: Try Again | Cancel";
        const QString denied_box =
            "box: Critical | Local Network Access Denied | macOS does not allow Orvane Gateway Finder to reach "
            "devices on the local network, so the subnet cannot be scanned.\n\nOnce Don't Allow has been chosen, "
            "macOS does not ask again. You can allow it in System Settings \u203a Privacy & Security \u203a Local "
            "Network, then start the program again. Exiting.";
        const QString scanned = "show: Scanning Network";
        const QString report = two_gateways_found;
        const QString asked = "Local Network Access";
        const QString not_yet = "Local Network Access Not Allowed Yet";
        const QString report_ok = "Orvane Gateways Found: ok";
        QTest::newRow("sent") << LocalNetworkProbe::Sent << QStringList{report_ok} << QString()
                              << QStringList{scanned, report} << 0;
        QTest::newRow("another error") << LocalNetworkProbe::OtherError << QStringList{report_ok} << QString()
                                       << QStringList{scanned, report} << 0;
        // The box closes by itself: no step presses anything in it.
        QTest::newRow("allowed while asked") << LocalNetworkProbe::Refused
                                             << QStringList{asked + ": release", report_ok} << QString()
                                             << QStringList{asked_box, scanned, report} << 0;
        QTest::newRow("OK before the answer, then allowed")
            << LocalNetworkProbe::Refused << QStringList{asked + ": ok", not_yet + ": release", report_ok}
            << QString() << QStringList{asked_box, not_yet_box, scanned, report} << 0;
        QTest::newRow("allowed, then Try Again")
            << LocalNetworkProbe::Refused << QStringList{asked + ": ok", not_yet + ": release", report_ok}
            << "Try Again" << QStringList{asked_box, not_yet_box, scanned, report} << 0;
        QTest::newRow("still refused after Try Again")
            << LocalNetworkProbe::Refused
            << QStringList{asked + ": ok", not_yet + ": press Try Again", "Local Network Access Denied: ok"}
            << QString() << QStringList{asked_box, not_yet_box, denied_box} << 1;
        QTest::newRow("Cancel") << LocalNetworkProbe::Refused
                                << QStringList{asked + ": ok", not_yet + ": press Cancel"} << QString()
                                << QStringList{asked_box, not_yet_box} << 0;
        QTest::newRow("not yet closed") << LocalNetworkProbe::Refused
                                        << QStringList{asked + ": ok", not_yet + ": close"} << QString()
                                        << QStringList{asked_box, not_yet_box} << 0;
    }

    void local_network_access()
    {
        QFETCH(LocalNetworkProbe, first);
        QFETCH(QStringList, steps);
        QFETCH(QString, press_when_allowed);
        QFETCH(QStringList, boxes);
        QFETCH(int, status);
        const auto answers = std::make_shared<LocalNetworkAnswers>(LocalNetworkAnswers{.first = first});
        // macOS's own question answered with Allow, and then, where the row
        // says so, a button pressed at once.
        const auto allow = [answers, press_when_allowed] {
            answers->allowed = true;
            if (press_when_allowed.isEmpty())
                return;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                for (QPushButton *button : window->isVisible() ? window->findChildren<QPushButton *>()
                                                               : QList<QPushButton *>{}) {
                    if (button->text() == press_when_allowed)
                        button->click();
                }
            }
        };
        const FakeSystem fake = printing_listing(two_gateways);
        const Run run = run_program(lan, fake,
                                    QStringList{"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                                "Network Scan Info: press Proceed"} +
                                        steps,
                                    allow, answering(answers));
        QCOMPARE(run.steps_left, QStringList{});
        const QStringList after_confirmation = run.log.mid(run.log.indexOf("hide: Network Scan Info") + 1);
        QCOMPARE(after_confirmation.filter(QRegularExpression("^(box|show): ")), boxes);
        // The subnet's broadcast address, each time: once where no box asks,
        // and before each of its boxes at least.
        QCOMPARE(answers->asked, QStringList(answers->asked.size(), "192.168.1.255"));
        const qsizetype boxes_shown = boxes.filter(QRegularExpression("^box: [A-Za-z]+ \\| Local Network")).size();
        if (boxes_shown == 0)
            QCOMPARE(answers->asked.size(), 1);
        QVERIFY2(answers->asked.size() >= boxes_shown, qPrintable(QString::number(answers->asked.size())));
        const bool scanned = boxes.contains("show: Scanning Network");
        // The routes of the subnet's lowest and highest host, the flush, the
        // pings and the read.
        QCOMPARE(fake.log->commands.size(), scanned ? 2 + 1 + 254 + 1 : 0);
        QCOMPARE(run.status, status);
        QCOMPARE(run.windows_left, 0);
        QCOMPARE(run.beside_boxes, QStringList{});
    }

    // The scan goes on with no window on the screen, and the report follows.
    void progress_window_closed_during_scan()
    {
        auto gate = std::make_shared<QSemaphore>();
        const FakeSystem fake = flush_held_at(gate);
        const Run run = run_program(lan, fake,
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Scanning Network: close", "*: release",
                                     "Orvane Gateways Found: ok"},
                                    [gate] { gate->release(); });
        QCOMPARE(run.log.filter(QRegularExpression("^(show|hide|box)")).mid(5),
                 (QStringList{"hide: Network Scan Info", "show: Scanning Network", "hide: Scanning Network",
                              two_gateways_found,
                              "hide: Orvane Gateways Found"}));
        QCOMPARE(fake.log->commands.size(), 2 + 1 + 254 + 1);
        QCOMPARE(run.status, 0);
    }

    // Quit, wherever it comes, ends the program as Cancel does: no window
    // after it, status 0, and a scan under way is abandoned.
    void quit_at_any_step_data()
    {
        QTest::addColumn<QList<PlatformInterface>>("interfaces");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<LocalNetworkProbe>("first");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("commands");
        QTest::addColumn<int>("gateways");

        const QStringList to_selection = {"Orvane Gateway Finder: ok"};
        const QStringList to_confirmation = to_selection + QStringList{"Select Network Interface: press Select"};
        const QStringList to_scan = to_confirmation + QStringList{"Network Scan Info: press Proceed"};
        const LocalNetworkProbe sent = LocalNetworkProbe::Sent;
        const LocalNetworkProbe refused = LocalNetworkProbe::Refused;
        QTest::newRow("greeting") << lan << QStringList{"Orvane Gateway Finder: quit"} << sent << 0 << 0 << 2;
        QTest::newRow("selection") << lan << to_selection + QStringList{"Select Network Interface: quit"} << sent
                                   << 0 << 0 << 2;
        QTest::newRow("confirmation") << lan << to_confirmation + QStringList{"Network Scan Info: quit"} << sent
                                      << 0 << 0 << 2;
        QTest::newRow("local network access") << lan << to_scan + QStringList{"Local Network Access: quit"}
                                              << refused << 1 << 0 << 2;
        QTest::newRow("local network access not allowed yet")
            << lan << to_scan + QStringList{"Local Network Access: ok", "Local Network Access Not Allowed Yet: quit"}
            << refused << 2 << 0 << 2;
        QTest::newRow("local network access denied")
            << lan
            << to_scan + QStringList{"Local Network Access: ok", "Local Network Access Not Allowed Yet: press Try Again",
                                     "Local Network Access Denied: quit"}
            << refused << 3 << 0 << 2;
        // The flush waits until the program has ended; the sweep then goes on.
        QTest::newRow("progress") << lan << to_scan + QStringList{"Scanning Network: quit"} << sent << 1
                                  << 2 + 1 + 254 + 1 << 2;
        QTest::newRow("report") << lan << to_scan + QStringList{"Orvane Gateways Found: quit"} << sent << 1
                                << 2 + 1 + 254 + 1 << 2;
        QTest::newRow("long report") << lan << to_scan + QStringList{"Orvane Gateways Found: quit"} << sent << 1
                                     << 2 + 1 + 254 + 1 << 120;
        QTest::newRow("an error box")
            << QList<PlatformInterface>{{"en0", {ipv4("192.168.1.37", "255.0.255.0")}}}
            << to_confirmation + QStringList{"Invalid Subnet Mask: quit"} << sent << 0 << 0 << 2;
    }

    void quit_at_any_step()
    {
        QFETCH(QList<PlatformInterface>, interfaces);
        QFETCH(QStringList, steps);
        QFETCH(LocalNetworkProbe, first);
        QFETCH(int, checks);
        QFETCH(int, commands);
        QFETCH(int, gateways);
        QString listing;
        for (const QString &line : gateway_lines(gateways))
            listing += "? (" + line.section(' ', 1, 1) + ") at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n";
        auto gate = std::make_shared<QSemaphore>();
        const FakeSystem fake = flush_held_at(gate, listing);
        const bool scan_held = steps.last() == "Scanning Network: quit";
        if (!scan_held)
            gate->release();
        const auto answers = std::make_shared<LocalNetworkAnswers>(LocalNetworkAnswers{.first = first});
        const Run run = run_program(interfaces, fake, steps, {}, answering(answers));
        QCOMPARE(run.steps_left, QStringList{});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.windows_left, 0);
        // Nothing shows after the window that Quit came at.
        const QStringList shown = run.log.filter(QRegularExpression("^(show: |box: )"));
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.last().contains(steps.last().section(": ", 0, 0)), qPrintable(shown.join(u'\n')));
        // The long report is its own dialog, which Quit ends as the box.
        QCOMPARE(shown.last().contains(" | area: "), gateways == 120);
        // Where access is refused the boxes ask again while they are up, as
        // often as the time they are up allows: at least once per box.
        if (first == LocalNetworkProbe::Refused)
            QVERIFY2(answers->asked.size() >= checks, qPrintable(QString::number(answers->asked.size())));
        else
            QCOMPARE(answers->asked.size(), checks);
        if (scan_held) {
            // The abandoned scan runs on; what it hands over finds nothing.
            QVERIFY(!scan_thread_finished());
            gate->release();
        }
        QTRY_VERIFY(scan_thread_finished());
        // What the thread handed over was posted before it finished: delivered
        // now, it must show nothing.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
        QCOMPARE(fake.log->commands.size(), commands);
    }

    // A flush that did not succeed, in whichever way, is said after the list of
    // gateways found, and a full neighbour table after it, in either box; the
    // box for none found is as it was otherwise.
    void report_notes_data()
    {
        QTest::addColumn<FlushRights>("rights");
        QTest::addColumn<CommandResult>("flush");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<qsizetype>("table_limit");
        QTest::addColumn<QString>("box");

        const FlushRights terminal{.at_foreground_terminal = true};
        const CommandResult succeeded{.started = true};
        const CommandResult refused{.started = true, .failed = true};
        const QString gateway = "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n";
        const QString two_neighbours = gateway + "192.168.1.41 dev en0 FAILED\n";
        const QString found = "box: Information | Orvane Gateways Found | The following Orvane Gateways were "
                              "detected:\n\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f";
        const QString out_of_date =
            "\n\nThe ARP cache could not be cleared, so some of these addresses may be out of date.";
        const QString none_found =
            "box: Information | No Orvane Gateways | No Orvane Gateways were detected on the network.";
        const QString table_full = "\n\nThe system's neighbour table was full, so some Orvane Gateways may be missing.";
        const qsizetype far_off = 1024;
        QTest::newRow("flush succeeded") << terminal << succeeded << gateway << far_off << found;
        QTest::newRow("flush refused") << terminal << refused << gateway << far_off << found + out_of_date;
        QTest::newRow("flush not started") << terminal << not_started() << gateway << far_off << found + out_of_date;
        // From the desktop with no helper to hand to pkexec.
        QTest::newRow("flush not formed") << FlushRights{} << succeeded << gateway << far_off << found + out_of_date;
        QTest::newRow("none found, flush refused") << terminal << refused << "" << far_off << none_found;
        QTest::newRow("table full") << terminal << succeeded << two_neighbours << qsizetype(2) << found + table_full;
        QTest::newRow("table full, flush refused")
            << terminal << refused << two_neighbours << qsizetype(2) << found + out_of_date + table_full;
        QTest::newRow("table full, none found") << terminal << succeeded << "192.168.1.41 dev en0 FAILED\n"
                                                << qsizetype(1) << none_found + table_full;
    }

    void report_notes()
    {
        QFETCH(FlushRights, rights);
        QFETCH(CommandResult, flush);
        QFETCH(QString, listing);
        QFETCH(qsizetype, table_limit);
        QFETCH(QString, box);
        FakeSystem fake;
        fake.rights = rights;
        fake.answer = [flush, listing](const QStringList &argv) {
            if (argv.contains("flush"))
                return flush;
            return argv.first() == "ip" ? printed(listing) : CommandResult{.started = true};
        };
        CommandSet commands = linux_commands(QString());
        commands.neighbour_table_limit = [table_limit] { return std::optional(NeighbourLimit{table_limit, true}); };
        const QString title = box.section(" | ", 1, 1);
        const Run run = run_program({{"en0", {ipv4("192.168.1.37", "255.255.255.252")}}}, fake.system(commands),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", title + ": ok"});
        QCOMPARE(run.log.filter(QRegularExpression("^box: ")).last(), box);
        QCOMPARE(run.status, 0);
    }

    // What each ping wrote and its status say whether its request went
    // out, in each command set's own terms: pings that could not send are
    // told under either box, and a sweep where none could is a failed scan
    // that shows what the first one said.
    void ping_results_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QList<CommandResult>>("pings");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("status");
        const QString found = "box: Information | Orvane Gateways Found | The following Orvane Gateways were "
                              "detected:\n\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f";
        const QString none_found =
            "box: Information | No Orvane Gateways | No Orvane Gateways were detected on the network.";
        const QString some = "\n\nSome addresses could not be pinged, so Orvane Gateways among them may be missing.";
        const QString failed = "box: Critical | Scan Failed | The network scan could not be completed.\n\nNo address "
                               "of the subnet could be pinged.\nA ping could not send its request:\n\n";
        const CommandSet linux = linux_commands(QString());
        const CommandSet bsd = bsd_commands();
        const CommandResult unreachable = exited(2, "ping: connect: Network is unreachable\n");
        const CommandResult rejected = exited(1, "ping: sendmsg: Operation not permitted\n");
        const CommandResult network_down = exited(2, "ping: sendto: Network is down\n");
        using Pings = QList<CommandResult>;
        QTest::newRow("linux, all sent") << linux << Pings{exited(0), exited(1)} << found << 0;
        QTest::newRow("linux, one not sent") << linux << Pings{exited(1), unreachable} << found + some << 0;
        QTest::newRow("linux, one rejected, none found") << linux << Pings{rejected, exited(1)} << none_found + some << 0;
        QTest::newRow("linux, none sent") << linux << Pings{unreachable, unreachable}
                                          << failed + "ping: connect: Network is unreachable" << 1;
        QTest::newRow("linux, every one rejected") << linux << Pings{rejected, rejected}
                                                   << failed + "ping: sendmsg: Operation not permitted\n\nA firewall "
                                                                        "on this computer may be stopping them."
                                                   << 1;
        QTest::newRow("bsd, all sent") << bsd << Pings{exited(2), exited(0)} << found << 0;
        QTest::newRow("bsd, one not sent") << bsd << Pings{exited(2, "ping: sendto: Host is down\n"), exited(2)}
                                           << found + some << 0;
        // The interface down: every ping ends as for no reply, and says why.
        QTest::newRow("bsd, none sent") << bsd << Pings{network_down, network_down}
                                        << failed + "ping: sendto: Network is down" << 1;
    }

    void ping_results()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QList<CommandResult>, pings);
        QFETCH(QString, box);
        QFETCH(int, status);
        // The gateway, listed where the second ping was sent.
        const bool listed = box.contains("IP: ");
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        fake.answer = [pings, pinged, listed, commands](const QStringList &argv) {
            if (argv.first() == "ping")
                return pings.value((*pinged)++);
            if (argv != commands.listing || !listed)
                return exited(0);
            return printed(argv.first() == "arp" ? "? (192.168.1.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n"
                                                 : "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n");
        };
        const QString title = box.section(" | ", 1, 1);
        const Run run = run_program({{"en0", {ipv4("192.168.1.37", "255.255.255.252")}}}, fake.system(commands),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", title + ": ok"});
        QCOMPARE(run.log.filter(QRegularExpression("^box: ")).last(), box);
        QCOMPARE(run.status, status);
        QCOMPARE(*pinged, 2);
    }

    // A link lost during the sweep: what was seen before is reported, with
    // a note; where nothing was, the scan failed, saying why.
    void link_lost_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("status");
        QTest::newRow("a gateway seen before")
            << "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n"
            << "box: Information | Orvane Gateways Found | The following Orvane Gateways were detected:\n\nIP: "
               "192.168.1.40 - MAC: 0:8:0:4a:1c:2f\n\nThe network link was lost during the scan, so the rest of the "
               "subnet was not reached."
            << 0;
        QTest::newRow("nothing seen") << ""
                                      << "box: Critical | Scan Failed | The network scan could not be completed.\n\n"
                                         "The link of en0 was lost during the scan and did not come back, and no "
                                         "Orvane Gateway had been seen yet, so the rest of the subnet was not "
                                         "reached."
                                      << 1;
    }

    void link_lost()
    {
        QFETCH(QString, listing);
        QFETCH(QString, box);
        QFETCH(int, status);
        FakeSystem fake;
        // The link goes after the fourth ping of a /29, which the sweep
        // sees at its next look; a read before saw what answered, the final
        // one nothing.
        fake.command_time = std::chrono::milliseconds(100);
        const auto pinged = std::make_shared<int>(0);
        fake.link_state = [pinged](const QString &) { return std::optional(link(*pinged < 4)); };
        fake.answer = [listing, pinged](const QStringList &argv) {
            if (argv.first() == "ping")
                return ++*pinged, exited(1);
            return argv.contains("show") ? printed(*pinged < 4 ? listing : QString()) : exited(0);
        };
        const QString title = box.section(" | ", 1, 1);
        const Run run = run_program({{"en0", {ipv4("192.168.1.37", "255.255.255.248")}}},
                                    fake.system(linux_commands(QString())),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", title + ": ok"});
        QCOMPARE(run.log.filter(QRegularExpression("^box: ")).last(), box);
        QCOMPARE(run.status, status);
        QCOMPARE(*pinged, 4);
    }

    // A report that fits its screen is the plain box; one more line and it
    // is the long report, its lines in a text area. The boundary is taken
    // from the box itself, measured as the program measures it, so that it
    // holds at any fonts and screen; both sides of it are shown. Either box
    // stands whole on the screen's available area, the plain one with room
    // for its title bar once its text has wrapped (the notes are long), the
    // long one with every line whole across and its OK button shown.
    void report_fits_the_screen_data()
    {
        QTest::addColumn<int>("gateways");
        QTest::addColumn<bool>("with_notes");
        QTest::addColumn<bool>("plain");
        const int most = most_gateways_in_a_plain_box(QString());
        const int most_with_notes = most_gateways_in_a_plain_box(every_note);
        QTest::newRow("3 gateways") << 3 << false << true;
        QTest::newRow("as many as fit") << most << false << true;
        QTest::newRow("one more than fit") << most + 1 << false << false;
        QTest::newRow("as many as fit, with every note") << most_with_notes << true << true;
        QTest::newRow("one more than fit, with every note") << most_with_notes + 1 << true << false;
        // A /20 full of gateways.
        QTest::newRow("4,094 gateways") << 4094 << false << false;
    }

    void report_fits_the_screen()
    {
        QFETCH(int, gateways);
        QFETCH(bool, with_notes);
        QFETCH(bool, plain);
        QString listing;
        const QStringList lines = gateway_lines(gateways);
        for (int host = 1; host <= gateways; ++host)
            listing += QString("%1 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n").arg(lines[host - 1].section(' ', 1, 1));
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        // With every note: the flush refused, a full table, one address not
        // pinged, the link lost once the pings were sent.
        fake.link_state = [with_notes, pinged](const QString &) { return std::optional(link(!with_notes || *pinged == 0)); };
        fake.answer = [listing, with_notes, pinged](const QStringList &argv) {
            if (argv.first() == "sudo")
                return exited(with_notes ? 1 : 0);
            if (argv.first() == "ping")
                return with_notes && (*pinged)++ == 0 ? exited(2, "ping: connect: Network is unreachable\n") : exited(1);
            return printed(listing);
        };
        CommandSet commands = linux_commands(QString());
        commands.neighbour_table_limit = [with_notes] {
            return std::optional(NeighbourLimit{with_notes ? 1 : 1'000'000, true});
        };
        commands.table_shows_requests = [](const QString &) { return false; };
        const Run run = run_program(lan, fake.system(commands),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Orvane Gateways Found: ok"});
        const QString head = "box: Information | Orvane Gateways Found | The following Orvane Gateways were detected:";
        const QString tail = with_notes ? every_note : QString();
        const QString shown = plain ? head + "\n\n" + lines.join(u'\n') + (with_notes ? "\n\n" + tail : QString())
                                    : head + " | area: " + lines.join(u'\n') + (with_notes ? " | then: " + tail : QString());
        QCOMPARE(run.log.filter(QRegularExpression("^box: ")).last(), shown);
        const auto &[frame, geometry, ok_shown, lines_whole, role, accessible_name] = run.boxes_at_ok.last();
        // Either form is the same to a screen reader: an alert, with its title.
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(accessible_name, QString("Orvane Gateways Found"));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QString("the box at %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        if (plain) {
            const int title_bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
            QVERIFY2(geometry.height() + title_bar <= available.height(),
                     qPrintable(QString("a box %1 high with its title bar of %2").arg(geometry.height()).arg(title_bar)));
        }
        QVERIFY(ok_shown);
        QVERIFY(lines_whole);
        QCOMPARE(run.status, 0);
    }

    // Every line of the long report shows whole across, with no scrolling
    // sideways, also where the lines are wider than the head: a hardware
    // address is reported as the listing writes it, whatever follows it.
    void long_report_lines_whole_across()
    {
        QString listing;
        QStringList lines;
        for (int host = 1; host <= 120; ++host) {
            const QString mac = QString("0:8:0:4a:1c:2f:%1:ff:ff:ff:ff:ff:ff").arg(host);
            listing += QString("? (10.1.0.%1) at %2 on en0 ifscope [ethernet]\n").arg(host).arg(mac);
            lines << QString("IP: 10.1.0.%1 - MAC: %2").arg(host).arg(mac);
        }
        const Run run = run_program(lan, printing_listing(listing),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Orvane Gateways Found: ok"});
        QCOMPARE(run.log.filter(QRegularExpression("^box: ")).last(),
                 "box: Information | Orvane Gateways Found | The following Orvane Gateways were detected: | area: " +
                     lines.join(u'\n'));
        QVERIFY(run.boxes_at_ok.last().lines_whole_across);
    }

    // The long report's list has the keyboard: it scrolls with it, and a
    // style change (as the Mac's switch between light and dark) leaves every
    // line in it; a new size is placed again; Enter there still presses OK,
    // and Esc closes the report.
    void long_report_by_keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void long_report_by_keyboard()
    {
        QFETCH(int, key);
        QString listing, lines;
        for (int host = 1; host <= 120; ++host) {
            listing += QString("? (10.1.0.%1) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n").arg(host);
            lines += QString("%1IP: 10.1.0.%2 - MAC: 0:8:0:4a:1c:2f").arg(host == 1 ? "" : "\n").arg(host);
        }
        bool list_has_focus = false;
        bool foot_line_whole = false;
        int caret_line = -1;
        int scrolled_to = 0;
        QString after_style_change;
        bool area_shown = false;
        QSize size_before, size_after;
        QPoint placed_after;
        // A widget does not own the style it is given; this outlives the report.
        const std::unique_ptr<QStyle> other_style(QStyleFactory::create("Windows"));
        const auto use_keyboard = [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *area = window->isVisible() ? window->findChild<QPlainTextEdit *>() : nullptr;
                if (!area)
                    continue;
                list_has_focus = window->focusWidget() == area;
                // The line at the foot of the list shows whole.
                const int foot = area->viewport()->height() - 1;
                const QRect foot_line = area->cursorRect(area->cursorForPosition(QPoint(1, foot)));
                foot_line_whole = foot_line.top() >= 0 && foot_line.bottom() <= foot;
                // The arrow moves the caret a line down, for a screen reader
                // to read that line.
                QTest::keyClick(area, Qt::Key_Down);
                caret_line = area->textCursor().blockNumber();
                QTest::keyClick(area, Qt::Key_PageDown);
                scrolled_to = area->verticalScrollBar()->value();
                size_before = window->size();
                window->setStyle(other_style.get());
                QCoreApplication::processEvents();
                after_style_change = area->toPlainText();
                area_shown = area->isVisible() && window->rect().contains(area->geometry());
                // A larger font, as a change of the system's text size.
                QFont larger = window->font();
                larger.setPointSizeF(larger.pointSizeF() * 1.5);
                window->setFont(larger);
                QCoreApplication::processEvents();
                size_after = window->size();
                placed_after = window->frameGeometry().topLeft();
                QTest::keyClick(area, Qt::Key(key));
            }
        };
        const Run run = run_program(lan, printing_listing(listing),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Orvane Gateways Found: release"},
                                    use_keyboard);
        QVERIFY(list_has_focus);
        QVERIFY(foot_line_whole);
        QCOMPARE(caret_line, 1);
        QVERIFY(scrolled_to > 0);
        QCOMPARE(after_style_change, lines);
        QVERIFY(area_shown);
        // Its new size is placed again, in the middle of the screen.
        QVERIFY(size_after != size_before);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(placed_after, QPoint(screen.x() + screen.width() / 2 - size_after.width() / 2,
                                      screen.y() + screen.height() / 2 - size_after.height() / 2));
        QCOMPARE(run.log.last(), QString("hide: Orvane Gateways Found"));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.windows_left, 0);
    }

    // Where a box's title and text stand: in the title bar and the box, or,
    // where macOS drops a box's title, as its first line above the text.
    void box_titles_data()
    {
        QTest::addColumn<int>("titles");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Linux, Windows") << int(BoxTitles::InTitleBar) << QStringList{"Scan Failed", "Why.", ""};
        QTest::newRow("macOS") << int(BoxTitles::AsFirstLine) << QStringList{"", "Scan Failed", "Why."};
    }

    void box_titles()
    {
        QFETCH(int, titles);
        QFETCH(QStringList, shown);
        const BoxTexts texts = box_texts(BoxTitles(titles), "Scan Failed", "Why.");
        QCOMPARE((QStringList{texts.window_title, texts.text, texts.informative_text}), shown);
#if defined(Q_OS_MACOS)
        QCOMPARE(this_systems_box_titles(), BoxTitles::AsFirstLine);
#else
        QCOMPARE(this_systems_box_titles(), BoxTitles::InTitleBar);
#endif
    }

    // The long report stands as the plain box of its system does: with its
    // title in the title bar, or, as a Mac alert, with none there and the
    // title as its bold first line, the head below it.
    void long_report_look_data()
    {
        QTest::addColumn<int>("titles");
        QTest::addColumn<QString>("window_title");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("first_bold");
        const QString head = "The following Orvane Gateways were detected:";
        const QString note = "The ARP cache could not be cleared, so some of these addresses may be out of date.";
        QTest::newRow("Linux, Windows") << int(BoxTitles::InTitleBar) << "Orvane Gateways Found"
                                        << QStringList{head, note} << false;
        QTest::newRow("macOS") << int(BoxTitles::AsFirstLine) << ""
                               << QStringList{"Orvane Gateways Found", head, note} << true;
    }

    void long_report_look()
    {
        QFETCH(int, titles);
        QFETCH(QString, window_title);
        QFETCH(QStringList, labels);
        QFETCH(bool, first_bold);
        const QStringList lines = gateway_lines(120);
        const std::unique_ptr<QDialog> dialog = long_listing_dialog(
            nullptr, BoxTitles(titles), "Orvane Gateways Found",
            {"The following Orvane Gateways were detected:", lines,
             "The ARP cache could not be cleared, so some of these addresses may be out of date."});
        QCOMPARE(dialog->windowTitle(), window_title);
        QStringList shown;
        QList<const QLabel *> texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts << label;
        }
        // In the order they stand, top down.
        std::sort(texts.begin(), texts.end(), [](const QLabel *a, const QLabel *b) { return a->y() < b->y(); });
        for (const QLabel *label : texts)
            shown << label->text();
        QCOMPARE(shown, labels);
        QCOMPARE(texts.first()->font().bold(), first_bold);
        QVERIFY(texts.first()->y() < dialog->findChild<QPlainTextEdit *>()->y());
        QCOMPARE(dialog->findChild<QPlainTextEdit *>()->toPlainText(), lines.join(u'\n'));
    }

    // A screen reader goes through the long report line by line: the area,
    // read-only, has a caret that it follows as the arrow keys move it; the
    // head names the area, as its label, and is read once, not again as a
    // text of the alert of its own.
    void long_report_read_by_line()
    {
        const QString head = "The following Orvane Gateways were detected:";
        const QStringList lines = gateway_lines(120);
        const std::unique_ptr<QDialog> dialog =
            long_listing_dialog(nullptr, BoxTitles::InTitleBar, "Orvane Gateways Found", {head, lines, QString()});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *area = dialog->findChild<QPlainTextEdit *>();
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(area);
        QVERIFY(reader->state().readOnly);
        QVERIFY(!reader->state().editable);
        QCOMPARE(reader->text(QAccessible::Name), head);
        QAccessibleTextInterface *text = reader->textInterface();
        QVERIFY(text);
        QCOMPARE(text->cursorPosition(), 0);
        QTest::keyClick(area, Qt::Key_Down);
        QTest::keyClick(area, Qt::Key_Down);
        QCOMPARE(text->cursorPosition(), int(lines[0].size() + 1 + lines[1].size() + 1));
        int start = 0, end = 0;
        QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
                 lines[2]);
        // Every text a reader meets on its own: a label that names another
        // is read as that one's name.
        int heads = 0;
        QList<QAccessibleInterface *> unread = {QAccessible::queryAccessibleInterface(dialog.get())};
        while (!unread.isEmpty()) {
            QAccessibleInterface *item = unread.takeLast();
            for (int child = 0; child < item->childCount(); ++child)
                unread << item->child(child);
            if (item->text(QAccessible::Name) == head && item->relations(QAccessible::Labelled).isEmpty())
                ++heads;
        }
        QCOMPARE(heads, 1);
    }

    // Quit while the flush waits for its administrator dialog: the dialog's
    // command gets SIGTERM, nothing starts after it, nothing shows.
    void quit_ends_the_flush()
    {
        StandIns stand_ins;
        // Waits for an answer, as sudo, pkexec and osascript do; says when it
        // starts and when it is ended. sleep by its path: the stand-ins are
        // the whole search path.
        stand_ins.add("sudo", "trap 'kill $!; echo ended >>\"$LOG\"; exit 143' TERM\n"
                              "echo started >>\"$LOG\"\n/bin/sleep 30 & wait $!");
        stand_ins.add("ping", "echo ping >>\"$LOG\"");
        const auto stop = std::make_shared<CommandStop>();
        const ScanSystem scan{bsd_commands(), stoppable_runner(stop), [](auto) {},
                              [] { return FlushRights{.at_foreground_terminal = true}; },
                              [stop] { stop_commands(*stop); }};
        // Waited for between the user's steps: the scan thread may start
        // only once the window has been drawn, in the very events the steps
        // are taken in.
        const auto flush_started = [&stand_ins] { return stand_ins.log().contains("started"); };
        const Run run = run_program(lan, scan,
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Scanning Network: until",
                                     "Scanning Network: quit"},
                                    {}, {}, flush_started);
        QCOMPARE(run.steps_left, QStringList{});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.windows_left, 0);
        QCOMPARE(run.log.filter(QRegularExpression("^(show|box): ")).last(), QString("show: Scanning Network"));
        QTRY_VERIFY(scan_thread_finished());
        QCOMPARE(stand_ins.log(), QByteArray("started\nended\n"));
        QCOMPARE(child_processes(), QStringList{});
    }

    // The check that no command is left behind sees one that is.
    void child_check_sees_a_child()
    {
        QProcess sleeper;
        sleeper.start("/bin/sleep", {"30"});
        QVERIFY(sleeper.waitForStarted());
        QCOMPARE(child_processes(), QStringList{QString::number(sleeper.processId())});
        sleeper.kill();
        QVERIFY(sleeper.waitForFinished());
        QCOMPARE(child_processes(), QStringList{});
    }

    // The list stands inside the selection window at its natural width, up
    // to the window's set width less 10 pixels at each side; a wider one is
    // held there, and the window keeps its width. The boundary is the list's
    // own measure of its options at this screen's fonts.
    void selection_list_width_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<bool>("held");
        const auto natural_width = [](const QString &name) {
            QComboBox combo;
            combo.addItem(option_text({name, "192.168.1.37", "255.255.255.0"}));
            return combo.sizeHint().width();
        };
        QString name = "en";
        while (natural_width(name + "x") <= 400 - 2 * 10)
            name += "x";
        QTest::newRow("as wide as fits") << name << false;
        QTest::newRow("one character more") << name + "x" << true;
        QTest::newRow("far wider than the window") << name + QString(40, u'x') << true;
    }

    void selection_list_width()
    {
        QFETCH(QString, interface);
        QFETCH(bool, held);
        QRect list, window;
        int natural = 0;
        QString list_label;
        const auto measure = [&] {
            for (QWidget *win : QApplication::topLevelWidgets()) {
                auto *combo = win->isVisible() ? win->findChild<QComboBox *>() : nullptr;
                if (!combo)
                    continue;
                QCoreApplication::processEvents();
                list = combo->geometry();
                window = win->geometry();
                natural = combo->sizeHint().width();
                // The list is named by its label (on Linux by the relation,
                // elsewhere as its name too).
                const auto labels = QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
                list_label = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
            }
        };
        const Run run = run_program({{interface, {ipv4("192.168.1.37", "255.255.255.0")}}}, printing_listing(""),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: release",
                                     "Select Network Interface: close", "Selection Canceled: ok"},
                                    measure);
        QCOMPARE(run.steps_left, QStringList{});
        QCOMPARE(window.width(), 400);
        QVERIFY2(list.left() >= 10 && list.right() < 400 - 10,
                 qPrintable(QString("the list from %1 to %2").arg(list.left()).arg(list.right())));
        QCOMPARE(list.width(), held ? 400 - 2 * 10 : natural);
        QCOMPARE(list_label, QString("Choose a network interface:"));
    }

    // The progress bar is named by the label above it, and tells a screen
    // reader that it is busy.
    void progress_bar_named()
    {
        auto gate = std::make_shared<QSemaphore>();
        QString name;
        bool busy = false;
        const auto read_name = [&] {
            for (QWidget *win : QApplication::topLevelWidgets()) {
                if (auto *bar = win->isVisible() ? win->findChild<QProgressBar *>() : nullptr) {
                    const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(bar);
                    name = reader->text(QAccessible::Name);
                    busy = reader->state().busy && reader->role() == QAccessible::ProgressBar;
                }
            }
            gate->release();
        };
        const Run run = run_program(lan, flush_held_at(gate),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "Scanning Network: release",
                                     "Orvane Gateways Found: ok"},
                                    read_name);
        QCOMPARE(run.steps_left, QStringList{});
        QCOMPARE(name, QString("Scanning network for Orvane Gateways.\nThis could take several minutes.\nPlease wait..."));
        QVERIFY(busy);
    }

    // Each window in the middle of its own screen, each half rounded down
    // before the subtraction, its size as made; every box in the middle of
    // the same screen, which may stand away from the origin (beside
    // another screen) and whose available area may be smaller.
    void window_sizes_and_places()
    {
        const Run run = run_program(lan, printing_listing(""),
                                    {"Orvane Gateway Finder: ok", "Select Network Interface: press Select",
                                     "Network Scan Info: press Proceed", "No Orvane Gateways: ok"});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QList<std::tuple<QString, QSize, bool>> expected = {
            {"Select Network Interface", {400, 150}, true},
            {"Network Scan Info", {400, 200}, true},
            {"Scanning Network", {400, 120}, false},
        };
        QCOMPARE(run.windows.size(), expected.size());
        for (qsizetype index = 0; index < expected.size(); ++index) {
            const auto &[title, size, resizable] = expected[index];
            const ScriptedUser::Window &window = run.windows[index];
            QCOMPARE(window.title, title);
            QCOMPARE(window.size, size);
            QCOMPARE(window.resizable, resizable);
            QCOMPARE(window.position, QPoint(screen.x() + screen.width() / 2 - size.width() / 2,
                                             screen.y() + screen.height() / 2 - size.height() / 2));
            // To a screen reader a dialog, with its title (Qt's plain window
            // is a "filler").
            QCOMPARE(window.role, QAccessible::Dialog);
            QCOMPARE(window.accessible_name, title);
        }
        QCOMPARE(run.boxes_at_ok.size(), 2);
        for (const auto &[frame, geometry, ok_shown, lines_whole, role, accessible_name] : run.boxes_at_ok) {
            QCOMPARE(role, QAccessible::AlertMessage);
            QVERIFY(!accessible_name.isEmpty());
            QVERIFY2(available.contains(frame), qPrintable(QString("a box at %1,%2").arg(frame.x()).arg(frame.y())));
            QCOMPARE(frame.topLeft(), QPoint(screen.x() + screen.width() / 2 - geometry.width() / 2,
                                             screen.y() + screen.height() / 2 - geometry.height() / 2));
        }
    }

    void subnet_message_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("netmask");
        QTest::addColumn<QString>("message");
        QTest::newRow("/24") << "192.168.1.37" << "255.255.255.0"
                             << "Scanning subnet: 192.168.1.0/24\nSubnet Mask: 255.255.255.0";
        QTest::newRow("/23") << "192.168.5.7" << "255.255.254.0"
                             << "Scanning subnet: 192.168.4.0/23\nSubnet Mask: 255.255.254.0\nTotal Hosts to be "
                                "pinged: 510\n\nThis may take a very long time!";
        QTest::newRow("/25") << "10.0.0.9" << "255.255.255.128"
                             << "Scanning subnet: 10.0.0.0/25\nSubnet Mask: 255.255.255.128\nTotal Hosts to be "
                                "pinged: 126\n\nThis may take a very long time!";
        QTest::newRow("/31") << "10.0.0.1" << "255.255.255.254"
                             << "Scanning subnet: 10.0.0.0/31\nSubnet Mask: 255.255.255.254\nTotal Hosts to be "
                                "pinged: 2\n\nThis may take a very long time!";
        QTest::newRow("/32") << "10.8.0.6" << "255.255.255.255"
                             << "Scanning subnet: 10.8.0.6/32\nSubnet Mask: 255.255.255.255\nTotal Hosts to be "
                                "pinged: 1\n\nThis may take a very long time!";
        QTest::newRow("/8, eight digits") << "10.1.2.3" << "255.0.0.0"
                                          << "Scanning subnet: 10.0.0.0/8\nSubnet Mask: 255.0.0.0\nTotal Hosts to be "
                                             "pinged: 16777214\n\nThis may take a very long time!";
        QTest::newRow("/0, past 32 bits") << "10.1.2.3" << "0.0.0.0"
                                          << "Scanning subnet: 0.0.0.0/0\nSubnet Mask: 0.0.0.0\nTotal Hosts to be "
                                             "pinged: 4294967294\n\nThis may take a very long time!";
    }

    void subnet_message()
    {
        QFETCH(QString, ip);
        QFETCH(QString, netmask);
        QFETCH(QString, message);
        const InterfaceEntry entry{"en0", ip, netmask};
        QCOMPARE(::subnet_message(entry, *form_scan_network(ip, netmask)), message);
    }

    void report_lists_every_entry_in_order()
    {
        QCOMPARE(report_text({.gateways = {{"192.168.1.40", "0:8:0:4a:1c:2f"},
                                           {"192.168.1.41", "0:8:0:4b:20:11"},
                                           {"192.168.1.40", "0:8:0:4a:1c:2f"}},
                              .cache_cleared = true}),
                 "The following Orvane Gateways were detected:\n\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f\nIP: "
                 "192.168.1.41 - MAC: 0:8:0:4b:20:11\nIP: 192.168.1.40 - MAC: 0:8:0:4a:1c:2f");
    }
};

QTEST_MAIN(TestFlow)
#include "test_flow.moc"

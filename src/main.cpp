#include "ui/flow.h"
#include "ui/scan_thread.h"
#include "ui/texts.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// What Qt said while it looked for a display.
QStringList startup_messages;

// Qt ends with a fatal message, and a core dump, when it finds no display to
// show windows on; one line on standard error and a failure status do instead.
void exit_on_fatal_message(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    startup_messages << message.section(u'\n', 0, 0).trimmed();
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(no_display_line(startup_messages.join(QStringLiteral("; ")))));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char *argv[])
{
    const QtMessageHandler default_handler = qInstallMessageHandler(exit_on_fatal_message);
    QApplication app(argc, argv);
    qInstallMessageHandler(default_handler);
    for (const QString &message : std::as_const(startup_messages))
        qWarning("%s", qPrintable(message));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane-gateway-finder.svg")));
    // No QApplication::exec(): the flow runs its own event loops and ends the
    // program itself, so closing the last window (the progress window, while
    // the scan goes on) does not end it.

    // The hidden main window, never shown, which owns every window and box.
    const auto root = std::make_unique<QWidget>();
    const int status = main_flow(root.get(), {platform_interfaces, this_system(), platform_local_network_check()});
    // After Quit during a scan its thread may still run: the process ends at
    // once, before the exit could destroy what that thread still uses. Its
    // command was ended, or is a ping, which finishes by itself.
    if (!scan_thread_finished()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

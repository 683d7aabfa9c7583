#include "interfaces.h"
#include "local_network.h"
#include "scan_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <thread>

namespace {

#if defined(ORVANE_COMMANDS_LINUX)
// Installed, the helper lies under libexec; run from the build tree, it lies
// beside the program. pkexec is given its real path, the one its polkit
// action names.
QString flush_helper_path()
{
    const QDir program_dir(QCoreApplication::applicationDirPath());
    for (const QString &place : {QStringLiteral(ORVANE_HELPER_FROM_PROGRAM), QStringLiteral("clear-arp-cache")}) {
        const QFileInfo helper(program_dir.filePath(place));
        if (helper.isFile() && helper.isExecutable())
            return helper.canonicalFilePath();
    }
    return {};
}
#endif

} // namespace

// Compiled into each program with the command set it is built for.
CommandSet platform_commands()
{
#if defined(ORVANE_COMMANDS_BSD)
    return bsd_commands();
#elif defined(ORVANE_COMMANDS_LINUX)
    return linux_commands(flush_helper_path(), LINUX_SYSTEM_SETTINGS);
#else
#error "Build with ORVANE_COMMANDS set to bsd or linux"
#endif
}

ScanSystem this_system()
{
    const auto stop = std::make_shared<CommandStop>();
    const CommandSet commands = platform_commands();
    return {.commands = commands,
            .run = stoppable_runner(stop),
            .pause = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); },
            .flush_rights = current_flush_rights,
            .end_commands = [stop] { stop_commands(*stop); },
            .machine_addresses = machine_ipv4_addresses,
            .link_state = [commands](const QString &interface) { return machine_link_state(interface, commands); },
            .start_stream = [stop](const QStringList &argv) { return start_stream(argv, stop); }};
}

LocalNetworkCheck platform_local_network_check()
{
#if defined(ORVANE_COMMANDS_BSD)
    return [](quint32 address) { return probe_local_network(address); };
#else
    return {};
#endif
}

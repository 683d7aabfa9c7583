#pragma once

#include "discovery/commands.h"
#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

#include <QMetaType>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A ScanSystem whose commands are answered from a script and recorded, with
// pauses recorded in the same log instead of slept.
struct FakeSystem {
    struct Log {
        QList<QStringList> commands;
        // Every command and pause in order: "run: ping ..." or "pause: 2000".
        QStringList events;
    };

    std::shared_ptr<Log> log = std::make_shared<Log>();
    // How a command is answered; by default it runs and succeeds silently.
    std::function<CommandResult(const QStringList &argv)> answer = [](const QStringList &) {
        return CommandResult{.started = true};
    };
    // Started from a terminal by default, where the flush goes through sudo.
    FlushRights rights{.at_foreground_terminal = true};

    ScanSystem system(const CommandSet &commands) const
    {
        return {commands,
                [log = log, answer = answer](const QStringList &argv, Output) {
                    log->commands.append(argv);
                    log->events.append(QStringLiteral("run: ") + argv.join(u' '));
                    return answer(argv);
                },
                [log = log](std::chrono::milliseconds duration) {
                    log->events.append(QStringLiteral("pause: %1").arg(duration.count()));
                },
                [rights = rights] { return rights; }};
    }
};

inline AddressRecord ipv4(const QString &address, const QString &netmask = QStringLiteral("255.255.255.0"))
{
    return {QAbstractSocket::IPv4Protocol, address, netmask};
}

// Lets QCOMPARE show the entries of two lists that differ.
inline char *toString(const NeighbourEntry &entry)
{
    return qstrdup(qPrintable(QStringLiteral("(%1, %2)").arg(entry.ip_address, entry.mac_address)));
}

inline CommandResult printed(const QString &standard_output)
{
    return {.started = true, .standard_output = standard_output};
}

inline CommandResult not_started()
{
    return {.started = false, .start_error = QStringLiteral("execvp: No such file or directory")};
}

Q_DECLARE_METATYPE(CommandSet)
Q_DECLARE_METATYPE(FlushRights)
Q_DECLARE_METATYPE(ProcessState)
Q_DECLARE_METATYPE(CommandResult)
Q_DECLARE_METATYPE(InterfaceEntry)

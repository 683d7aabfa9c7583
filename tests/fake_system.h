#pragma once

#include "discovery/commands.h"
#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

#include <QHostAddress>
#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A ScanSystem whose commands are answered from a script and recorded, with
// pauses recorded in the same log instead of slept, and a clock that goes
// on by each pause and by command_time for each command.
struct FakeSystem {
    struct Log {
        QList<QStringList> commands;
        // Every command and pause in order: "run: ping ..." or "pause: 2000".
        QStringList events;
        std::chrono::milliseconds elapsed{0};
    };

    std::shared_ptr<Log> log = std::make_shared<Log>();
    // How a command is answered; by default it runs and succeeds silently.
    std::function<CommandResult(const QStringList &argv)> answer = [](const QStringList &) {
        return CommandResult{.started = true};
    };
    // Started from a terminal by default, where the flush goes through sudo.
    FlushRights rights{.at_foreground_terminal = true};
    std::chrono::milliseconds command_time{0};
    // The machine's other addresses; the chosen one is the sweep's own.
    QSet<quint32> machine_addresses;
    // An interface's link as it is now; not watched where empty.
    std::function<std::optional<LinkState>(const QString &interface)> link_state;
    // Called after each pause, with the time then: what the machine does meanwhile.
    std::function<void(std::chrono::milliseconds elapsed)> meanwhile;
    // What the stream that the scan starts has written since its last
    // take, asked at the time of each take; no stream is run where empty.
    // Its start and end come in the log's events ("stream: ip ...",
    // "stream ended").
    std::function<StreamText(std::chrono::milliseconds elapsed)> stream;

    ScanSystem system(const CommandSet &commands) const
    {
        return {.commands = commands,
                .run = [log = log, answer = answer, command_time = command_time](const QStringList &argv, Output) {
                    log->commands.append(argv);
                    log->events.append(QStringLiteral("run: ") + argv.join(u' '));
                    log->elapsed += command_time;
                    return answer(argv);
                },
                .pause = [log = log, meanwhile = meanwhile](std::chrono::milliseconds duration) {
                    log->events.append(QStringLiteral("pause: %1").arg(duration.count()));
                    log->elapsed += duration;
                    if (meanwhile)
                        meanwhile(log->elapsed);
                },
                .flush_rights = [rights = rights] { return rights; },
                .end_commands = {},
                .now = [log = log] { return std::chrono::steady_clock::time_point(log->elapsed); },
                .machine_addresses = [addresses = machine_addresses] { return addresses; },
                .link_state = link_state,
                .start_stream = stream ? StreamStarter(start_fake_stream(log, stream)) : StreamStarter()};
    }

    static StreamStarter start_fake_stream(const std::shared_ptr<Log> &log,
                                           const std::function<StreamText(std::chrono::milliseconds)> &stream)
    {
        return [log, stream](const QStringList &argv) {
            log->events.append(QStringLiteral("stream: ") + argv.join(u' '));
            // Logs the end when the stream's last copy goes, as the real
            // one's command is ended then.
            const std::shared_ptr<void> running(nullptr,
                                                [log](void *) { log->events.append(QStringLiteral("stream ended")); });
            return CommandStream{.take = [log, stream, running] { return stream(log->elapsed); }};
        };
    }
};

inline AddressRecord ipv4(const QString &address, const QString &netmask = QStringLiteral("255.255.255.0"))
{
    return {QAbstractSocket::IPv4Protocol, address, netmask};
}

// Lets QCOMPARE show the entries of two lists that differ.
inline char *toString(const NeighbourEntry &entry)
{
    return qstrdup(qPrintable(QStringLiteral("(%1, %2, %3)").arg(entry.ip_address, entry.mac_address, entry.interface)));
}

inline char *toString(const NeighbourEvent &event)
{
    return qstrdup(qPrintable(QStringLiteral("%1(%2, %3, %4)")
                                  .arg(event.deleted ? "deleted " : "", event.neighbour.ip_address,
                                       event.neighbour.mac_address, event.neighbour.interface)));
}

inline char *toString(const LinkEvent &event)
{
    return qstrdup(qPrintable(QStringLiteral("(%1, %2)").arg(event.interface, event.carrier ? "carrier" : "none")));
}

inline CommandResult printed(const QString &standard_output)
{
    return {.started = true, .standard_output = standard_output};
}

// A command that ran and ended with that status.
inline CommandResult exited(int status, const QString &standard_error = {})
{
    return {.started = true, .failed = status != 0, .exit_code = status, .standard_error = standard_error};
}

// A link that is carried or not, holding the addresses given.
inline LinkState link(bool carried, const QStringList &addresses = {}, std::optional<quint64> carrier_changes = {},
                      bool resolves = true)
{
    LinkState state{.carried = carried, .carrier_changes = carrier_changes, .resolves = resolves};
    for (const QString &address : addresses)
        state.addresses.insert(QHostAddress(address).toIPv4Address());
    return state;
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

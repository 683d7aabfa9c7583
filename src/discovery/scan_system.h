#pragma once

#include "command_runner.h"
#include "commands.h"
#include "interfaces.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <functional>

using Pause = std::function<void(std::chrono::milliseconds)>;
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// What a scan needs of the machine; tests hand in their own runner, pause
// and rights.
struct ScanSystem {
    CommandSet commands;
    CommandRunner run;
    Pause pause;
    std::function<FlushRights()> flush_rights;
    // Ends the command (and the stream) under way and lets no other start,
    // for Quit during a scan; empty where run has nothing to end.
    std::function<void()> end_commands;
    // When to read the neighbour table again during the sweep.
    Clock now = std::chrono::steady_clock::now;
    // Every IPv4 address of the machine, on any interface; none known where
    // empty.
    std::function<QSet<quint32>()> machine_addresses;
    // The interface's link as it is now, none where the interface is gone;
    // not watched where empty.
    std::function<std::optional<LinkState>(const QString &interface)> link_state;
    // Starts a command that runs on beside the scan, such as the table's
    // monitor; none is run where empty.
    StreamStarter start_stream;
};

// The build's command set, run for real and stoppable, with real pauses and
// the rights the program has when the sweep starts.
ScanSystem this_system();

#pragma once

#include "command_runner.h"
#include "commands.h"

#include <chrono>
#include <functional>

using Pause = std::function<void(std::chrono::milliseconds)>;

// What a scan needs of the machine; tests hand in their own runner, pause
// and rights.
struct ScanSystem {
    CommandSet commands;
    CommandRunner run;
    Pause pause;
    std::function<FlushRights()> flush_rights;
};

// The build's command set, run for real, with real pauses and the rights the
// program has when the sweep starts.
ScanSystem this_system();

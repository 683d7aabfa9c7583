#pragma once

#include "command_runner.h"
#include "commands.h"

#include <chrono>
#include <functional>

using Pause = std::function<void(std::chrono::milliseconds)>;

// What a scan needs of the machine; tests hand in their own runner and pause.
struct ScanSystem {
    CommandSet commands;
    CommandRunner run;
    Pause pause;
};

// The build's command set, run for real, with real pauses.
ScanSystem this_system();

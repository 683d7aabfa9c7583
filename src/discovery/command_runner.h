#pragma once

#include <QString>
#include <QStringList>

#include <functional>

enum class Output { Discard, Capture };

struct CommandResult {
    // False when the program could not be started at all (not on the search
    // path, not executable); start_error then says why.
    bool started = false;
    QString start_error;
    // The command ran but ended with a non-zero status or by a signal.
    bool failed = false;
    // Captured text, decoded, with line ends made "\n"; empty when discarded.
    QString standard_output;
    QString standard_error;
};

// Runs argv[0] from the search path with the remaining words as its arguments,
// through no shell, and waits for it with no time limit. Standard input stays
// the program's own.
CommandResult run_command(const QStringList &argv, Output output);

using CommandRunner = std::function<CommandResult(const QStringList &argv, Output output)>;

// Bytes a command wrote, as text in the locale's encoding: a carriage return
// before a line feed is dropped, any other becomes a line feed.
QString decode_command_text(const QByteArray &bytes);

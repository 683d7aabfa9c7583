#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

// What a command's output is kept of: nothing, both streams, or standard
// error alone (a ping's, which says why it could not be sent).
enum class Output { Discard, Capture, CaptureErrors };

struct CommandResult {
    // False when the program could not be started at all (not on the search
    // path, not executable); start_error then says why.
    bool started = false;
    QString start_error;
    // The command ran but ended with a non-zero status or by a signal.
    bool failed = false;
    // Its exit status; -1 where a signal ended it.
    int exit_code = 0;
    // Captured text, decoded, with line ends made "\n"; empty where not kept.
    QString standard_output;
    QString standard_error;
};

// Runs argv[0] from the search path with the remaining words as its arguments,
// through no shell, and waits for it with no time limit. Standard input stays
// the program's own.
CommandResult run_command(const QStringList &argv, Output output);

using CommandRunner = std::function<CommandResult(const QStringList &argv, Output output)>;

// Lets one thread end the command that another runs through a stoppable
// runner: Quit during a scan must leave no administrator dialog of the
// flush behind, and start nothing after it.
struct CommandStop {
    std::mutex mutex;
    bool stopped = false;
    // The process of the command under way, or 0.
    qint64 running = 0;
};

// run_command, except that no command starts once stop_commands was called.
CommandRunner stoppable_runner(const std::shared_ptr<CommandStop> &stop);

// Sends SIGTERM to the command under way, if any, and refuses every later one.
void stop_commands(CommandStop &stop);

// Bytes a command wrote, as text in the locale's encoding: a carriage return
// before a line feed is dropped, any other becomes a line feed.
QString decode_command_text(const QByteArray &bytes);

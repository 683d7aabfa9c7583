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
    // The process of the stream under way (start_stream), or 0.
    qint64 streaming = 0;
};

// run_command, except that no command starts once stop_commands was called.
CommandRunner stoppable_runner(const std::shared_ptr<CommandStop> &stop);

// Sends SIGTERM to the command and the stream under way, if any, and
// refuses every later one.
void stop_commands(CommandStop &stop);

// What a command that runs on has written since the last look: the lines
// it has ended on each stream, decoded as run_command's output is, and
// whether it has ended (or could not start: errors then says why). Once it
// has ended, the rest of what it wrote comes too, ended in a line or not.
struct StreamText {
    QString output;
    QString errors;
    bool ended = false;
};

// A command that runs on beside the scan, such as a monitor of the system's
// tables. take() never waits: the scan thread has no event loop to be woken
// by, and looks between its other commands. The command is ended (SIGTERM)
// when the last copy of the stream goes.
struct CommandStream {
    std::function<StreamText()> take;
};

using StreamStarter = std::function<CommandStream(const QStringList &argv)>;

// Starts argv[0] from the search path, through no shell, with its standard
// input closed; with a stop, not once stop_commands was called, and
// stop_commands ends it.
CommandStream start_stream(const QStringList &argv, const std::shared_ptr<CommandStop> &stop = {});

// Bytes a command wrote, as text in the locale's encoding: a carriage return
// before a line feed is dropped, any other becomes a line feed.
QString decode_command_text(const QByteArray &bytes);

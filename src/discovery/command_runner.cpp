#include "command_runner.h"

#include <QProcess>

#include <signal.h>

namespace {

CommandResult run(const QStringList &argv, Output output, CommandStop *stop)
{
    QProcess process;
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (output != Output::Capture)
        process.setStandardOutputFile(QProcess::nullDevice());
    if (output == Output::Discard)
        process.setStandardErrorFile(QProcess::nullDevice());
    {
        // Started under the lock, so that a stop comes either before the
        // start, which it then prevents, or after the process is known.
        std::unique_lock<std::mutex> lock;
        if (stop) {
            lock = std::unique_lock(stop->mutex);
            if (stop->stopped)
                return {.started = false, .start_error = QStringLiteral("the program is ending")};
        }
        process.start(argv.first(), argv.mid(1));
        if (!process.waitForStarted(-1))
            return {.started = false, .start_error = process.errorString()};
        if (stop)
            stop->running = process.processId();
    }

    process.waitForFinished(-1);
    if (stop) {
        const std::lock_guard lock(stop->mutex);
        stop->running = 0;
    }
    CommandResult result{.started = true};
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.failed = result.exit_code != 0;
    if (output == Output::Capture)
        result.standard_output = decode_command_text(process.readAllStandardOutput());
    if (output != Output::Discard)
        result.standard_error = decode_command_text(process.readAllStandardError());
    return result;
}

} // namespace

CommandResult run_command(const QStringList &argv, Output output)
{
    return run(argv, output, nullptr);
}

CommandRunner stoppable_runner(const std::shared_ptr<CommandStop> &stop)
{
    return [stop](const QStringList &argv, Output output) { return run(argv, output, stop.get()); };
}

void stop_commands(CommandStop &stop)
{
    const std::lock_guard lock(stop.mutex);
    stop.stopped = true;
    // The number is cleared right after the process is reaped; to name another
    // process by then, the system would have gone round every process number.
    if (stop.running > 0)
        ::kill(static_cast<pid_t>(stop.running), SIGTERM);
}

QString decode_command_text(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

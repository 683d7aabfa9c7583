#include "command_runner.h"

#include <QProcess>

#include <signal.h>

namespace {

QString ending_error()
{
    return QStringLiteral("the program is ending");
}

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
                return {.started = false, .start_error = ending_error()};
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

// A stream's command, ended when the stream's last copy goes.
struct StreamProcess {
    QProcess process;
    std::shared_ptr<CommandStop> stop;
    QString start_error;
    // What each stream wrote after its last line end.
    QByteArray output_rest;
    QByteArray errors_rest;

    void forget_process()
    {
        if (stop) {
            const std::lock_guard lock(stop->mutex);
            stop->streaming = 0;
        }
    }

    ~StreamProcess()
    {
        forget_process();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            // QProcess's own end kills what SIGTERM did not end by then.
            process.waitForFinished(1000);
        }
    }
};

// The lines that rest and bytes end; what follows the last line end stays in
// rest, unless the command has ended.
QString ended_lines(QByteArray &rest, const QByteArray &bytes, bool ended)
{
    rest += bytes;
    // Cut after the last line feed, so that a carriage return before it
    // stays with it.
    const qsizetype cut = ended ? rest.size() : rest.lastIndexOf('\n') + 1;
    const QString lines = decode_command_text(rest.first(cut));
    rest.remove(0, cut);
    return lines;
}

StreamText take_stream(StreamProcess &stream)
{
    QProcess &process = stream.process;
    if (!stream.start_error.isEmpty())
        return {.errors = stream.start_error, .ended = true};
    // One look at both pipes and whether the command has ended, without
    // waiting: the bytes come into the process's buffers here.
    if (process.state() == QProcess::Running)
        process.waitForReadyRead(0);
    const bool ended = process.state() == QProcess::NotRunning;
    if (ended)
        stream.forget_process();
    return {.output = ended_lines(stream.output_rest, process.readAllStandardOutput(), ended),
            .errors = ended_lines(stream.errors_rest, process.readAllStandardError(), ended),
            .ended = ended};
}

} // namespace

CommandStream start_stream(const QStringList &argv, const std::shared_ptr<CommandStop> &stop)
{
    const auto stream = std::make_shared<StreamProcess>();
    stream->stop = stop;
    stream->process.setStandardInputFile(QProcess::nullDevice());
    {
        std::unique_lock<std::mutex> lock;
        if (stop) {
            lock = std::unique_lock(stop->mutex);
            if (stop->stopped)
                stream->start_error = ending_error();
        }
        if (stream->start_error.isEmpty()) {
            stream->process.start(argv.first(), argv.mid(1));
            if (!stream->process.waitForStarted(-1))
                stream->start_error = stream->process.errorString();
            else if (stop)
                stop->streaming = stream->process.processId();
        }
    }
    return {.take = [stream] { return take_stream(*stream); }};
}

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
    for (const qint64 process : {stop.running, stop.streaming}) {
        if (process > 0)
            ::kill(static_cast<pid_t>(process), SIGTERM);
    }
}

QString decode_command_text(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

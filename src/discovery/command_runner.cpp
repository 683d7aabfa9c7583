#include "command_runner.h"

#include <QProcess>

CommandResult run_command(const QStringList &argv, Output output)
{
    QProcess process;
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (output == Output::Discard) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    process.start(argv.first(), argv.mid(1));
    if (!process.waitForStarted(-1))
        return {.started = false, .start_error = process.errorString()};

    process.waitForFinished(-1);
    CommandResult result{.started = true};
    result.failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    if (output == Output::Capture) {
        result.standard_output = decode_command_text(process.readAllStandardOutput());
        result.standard_error = decode_command_text(process.readAllStandardError());
    }
    return result;
}

QString decode_command_text(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

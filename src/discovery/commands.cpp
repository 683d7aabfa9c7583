#include "commands.h"

#include "interface_name.h"
#include "scan_failures.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

FlushRights flush_rights_of(const ProcessState &process)
{
    return {.running_as_root = process.effective_uid_is_root,
            .at_foreground_terminal = process.standard_input_is_terminal &&
                                      process.terminal_foreground_group == process.process_group,
            .sudo_missing = !process.sudo_on_search_path};
}

FlushRights current_flush_rights()
{
    const bool is_terminal = ::isatty(STDIN_FILENO) == 1;
    // tcgetpgrp fails for a terminal that is not the controlling one.
    return flush_rights_of({.effective_uid_is_root = ::geteuid() == 0,
                            .standard_input_is_terminal = is_terminal,
                            .terminal_foreground_group = is_terminal ? ::tcgetpgrp(STDIN_FILENO) : -1,
                            .process_group = ::getpgrp(),
                            // Where the runner would look for it.
                            .sudo_on_search_path = !QStandardPaths::findExecutable(QStringLiteral("sudo")).isEmpty()});
}

bool is_plain_interface_name(const QString &name)
{
    // A name that is not ASCII fails the rule; its UTF-8 bytes are never plain.
    const QByteArray bytes = name.toUtf8();
    return is_plain_interface_name(std::string_view(bytes.constData(), bytes.size()));
}

std::optional<QString> ping_failure(const CommandResult &ping, const QStringList &send_calls,
                                    const QList<int> &sent_statuses)
{
    const QStringList said = ping.standard_error.split(u'\n', Qt::SkipEmptyParts);
    if (!said.isEmpty()) {
        // iputils names itself as it was started, which the runner does by
        // its path: "/usr/bin/ping: sendmsg: ...".
        const QRegularExpression send_failure(
            QStringLiteral("\\A(?:\\S*/)?ping: (?:%1): ").arg(send_calls.join(u'|')));
        for (const QString &line : said) {
            if (send_failure.match(line).hasMatch())
                return line.trimmed();
        }
    }
    if (ping.exit_code >= 0 && sent_statuses.contains(ping.exit_code))
        return std::nullopt;
    for (const QString &line : said) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return ping.exit_code < 0 ? ping_signal_failure() : ping_status_failure(QString::number(ping.exit_code));
}

bool is_firewall_refusal(const QString &ping_words)
{
    // Only a send refused: "ping: socket: Operation not permitted" is a
    // ping without the right to open its socket, no firewall.
    static const QRegularExpression refused(QStringLiteral("(sendmsg|sendto|connect): Operation not permitted$"));
    return refused.match(ping_words).hasMatch();
}

QString command_text(const QStringList &argv)
{
    return argv.join(u' ');
}

QStringList listing_fields(QStringView line)
{
    // simplified() folds every run of white space, Unicode's included, into one blank.
    return line.toString().simplified().split(u' ', Qt::SkipEmptyParts);
}

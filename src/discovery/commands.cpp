#include "commands.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

FlushRights current_flush_rights()
{
    // sudo asks for its password on the controlling terminal, which a program
    // started from the desktop does not have.
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0)
        ::close(terminal);
    return {.running_as_root = ::geteuid() == 0, .has_terminal = terminal >= 0};
}

bool is_plain_interface_name(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9._][A-Za-z0-9._-]*\\z"));
    return plain.match(name).hasMatch();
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

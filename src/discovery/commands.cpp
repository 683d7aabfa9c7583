#include "commands.h"

#include <QRegularExpression>

#include <unistd.h>

CommandSet platform_commands()
{
#if defined(ORVANE_COMMANDS_BSD)
    return bsd_commands();
#elif defined(ORVANE_COMMANDS_LINUX)
    return linux_commands(geteuid() == 0);
#else
#error "Build with ORVANE_COMMANDS set to bsd or linux"
#endif
}

QString command_text(const QStringList &argv)
{
    return argv.join(u' ');
}

QList<QStringView> listing_fields(QStringView line)
{
    static const QRegularExpression white_space(QStringLiteral("\\s+"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    return line.split(white_space, Qt::SkipEmptyParts);
}

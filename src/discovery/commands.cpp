#include "commands.h"

#include <QRegularExpression>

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

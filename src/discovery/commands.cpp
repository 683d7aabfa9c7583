#include "commands.h"

QString command_text(const QStringList &argv)
{
    return argv.join(u' ');
}

QStringList listing_fields(QStringView line)
{
    // simplified() folds every run of white space, Unicode's included, into one blank.
    return line.toString().simplified().split(u' ', Qt::SkipEmptyParts);
}

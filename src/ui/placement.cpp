#include "placement.h"

#include <QtGlobal>

QPoint centred_position(const QRect &screen, QSize window)
{
    return {screen.x() + screen.width() / 2 - window.width() / 2,
            screen.y() + screen.height() / 2 - window.height() / 2};
}

QPoint kept_within(const QRect &available, QPoint position, QSize frame)
{
    return {qMax(available.left(), qMin(position.x(), available.x() + available.width() - frame.width())),
            qMax(available.top(), qMin(position.y(), available.y() + available.height() - frame.height()))};
}

int listing_area_height(int available, int rest_of_dialog, int title_bar, int shortest)
{
    return qMax(qMin(available / 2, available - rest_of_dialog - title_bar), shortest);
}

int whole_lines_height(int height, int line, int margins)
{
    return margins + qMax(1, (height - margins) / line) * line;
}

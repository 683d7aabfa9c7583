#include "selection_window.h"

#include "event_loops.h"
#include "texts.h"
#include "window_tools.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

QString option_text(const InterfaceEntry &entry)
{
    return QStringLiteral("%1 - %2 (Subnet Mask: %3)").arg(entry.interface, entry.ip, entry.netmask);
}

const InterfaceEntry *select_interface(const QList<InterfaceEntry> &interfaces, QWidget *root)
{
    qsizetype selected_index = -1;
    QEventLoop loop;

    QWidget *win = create_window(root, selection_window_title(), {400, 150});
    auto *label = new QLabel(selection_prompt());
    label->setFont(label_font());
    auto *combo_box = new QComboBox;
    for (const InterfaceEntry &entry : interfaces)
        combo_box->addItem(option_text(entry));
    combo_box->setCurrentIndex(0);
    auto *select = new QPushButton(QStringLiteral("Select"));

    stack_from_top(win, {{label, 5, 5}, {combo_box, 5, 5}, {select, 10, 10}});

    const auto on_select = [&] {
        selected_index = combo_box->currentIndex();
        loop.quit();
        destroy_window(win);
    };
    QObject::connect(select, &QPushButton::clicked, win, on_select);
    set_close_handler(win, [&] {
        destroy_window(win);
        loop.quit();
    });

    center_window(win);
    win->show();
    run_event_loop(loop);

    return selected_index < 0 ? nullptr : &interfaces[selected_index];
}

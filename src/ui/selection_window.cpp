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
    return interface_option(entry.interface, entry.ip, entry.netmask);
}

namespace {

// The least room left at either side of the list.
constexpr int LIST_SIDES = 10;

} // namespace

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
    // As wide as its options, but inside the window with room at each side:
    // a wider one would widen the window past its set width. Its open list
    // still shows every option whole.
    combo_box->setMaximumWidth(win->width() - 2 * LIST_SIDES);
    // The label names the list to a screen reader (on Linux as the list's
    // label, whose name is the option shown).
    label->setBuddy(combo_box);
    auto *select = new QPushButton(select_button());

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

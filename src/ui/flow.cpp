#include "flow.h"

#include "confirmation_window.h"
#include "event_loops.h"
#include "message_boxes.h"
#include "selection_window.h"
#include "texts.h"
#include "window_tools.h"

int main_flow(QWidget *root, const DiscoverySeams &discovery)
{
    // The windows' owner too, whose screen Qt gives each window it owns.
    open_on_the_primary_screen(root);
    watch_for_quit(root);
    show_message_box(root, QMessageBox::Information, greeting_box());
    if (quit_requested())
        return EXIT_SUCCESS;

    const QList<InterfaceEntry> interfaces = get_filtered_interfaces(discovery.interfaces());
    if (interfaces.isEmpty()) {
        show_message_box(root, QMessageBox::Critical, no_interfaces_box());
        return EXIT_SUCCESS;
    }

    const InterfaceEntry *chosen = select_interface(interfaces, root);
    if (quit_requested()) {
        close_every_window(root);
        return EXIT_SUCCESS;
    }
    if (!chosen) {
        show_message_box(root, QMessageBox::Critical, selection_canceled_box());
        return EXIT_SUCCESS;
    }

    const int status = display_subnet_info(*chosen, root, discovery);
    // Quit, wherever it came after this point (an error box among them), is
    // one of the program's own ways out.
    return quit_requested() ? EXIT_SUCCESS : status;
}

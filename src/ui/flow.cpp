#include "flow.h"

#include "confirmation_window.h"
#include "event_loops.h"
#include "message_boxes.h"
#include "selection_window.h"
#include "window_tools.h"

int main_flow(QWidget *root, const DiscoverySeams &discovery)
{
    // The windows' owner too, whose screen Qt gives each window it owns.
    open_on_the_primary_screen(root);
    watch_for_quit(root);
    show_message_box(root, QMessageBox::Information, QStringLiteral("Orvane Gateway Finder"),
                     QStringLiteral("This program will help you find the IP address of one or more Orvane "
                                    "Gateways on a network."));
    if (quit_requested())
        return EXIT_SUCCESS;

    const QList<InterfaceEntry> interfaces = get_filtered_interfaces(discovery.interfaces());
    if (interfaces.isEmpty()) {
        show_message_box(root, QMessageBox::Critical, QStringLiteral("No Interfaces Found"),
                         QStringLiteral("No matching network interfaces found in the allowed subnets."));
        return EXIT_SUCCESS;
    }

    const InterfaceEntry *chosen = select_interface(interfaces, root);
    if (quit_requested()) {
        close_every_window(root);
        return EXIT_SUCCESS;
    }
    if (!chosen) {
        show_message_box(root, QMessageBox::Critical, QStringLiteral("Selection Canceled"),
                         QStringLiteral("No network interface was selected. Exiting."));
        return EXIT_SUCCESS;
    }

    const int status = display_subnet_info(*chosen, root, discovery);
    // Quit, wherever it came after this point (an error box among them), is
    // one of the program's own ways out.
    return quit_requested() ? EXIT_SUCCESS : status;
}

#include "confirmation_window.h"

#include "event_loops.h"
#include "local_network_access.h"
#include "message_boxes.h"
#include "progress_window.h"
#include "texts.h"
#include "window_tools.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A button as wide as one showing ten characters of its font, or wider where
// its text needs it.
QPushButton *ten_character_button(const QString &text)
{
    auto *button = new QPushButton(text);
    const QPushButton ten_characters(QString(10, u'0'));
    button->setMinimumWidth(qMax(button->sizeHint().width(), ten_characters.sizeHint().width()));
    return button;
}

} // namespace

QString subnet_message(const InterfaceEntry &interface, const ScanNetwork &network)
{
    QString message = subnet_lines(scan_network_text(network), interface.netmask);
    if (interface.netmask != QStringLiteral("255.255.255.0"))
        message += u'\n' + host_count_warning(host_count(network));
    return message;
}

int display_subnet_info(const InterfaceEntry &interface, QWidget *root, const DiscoverySeams &discovery)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        show_message_box(root, QMessageBox::Critical,
                         invalid_subnet_mask_box(interface.ip, interface.interface, interface.netmask));
        return EXIT_FAILURE;
    }

    QEventLoop loop;

    QWidget *dialog = create_window(root, confirmation_window_title(), {400, 200});
    auto *label = new QLabel(subnet_message(interface, *network));
    label->setFont(label_font());
    label->setAlignment(Qt::AlignLeft);
    // As wide as its longest line, wrapping only what would pass 350 pixels.
    if (label->sizeHint().width() > 350) {
        label->setWordWrap(true);
        label->setFixedWidth(350);
    }
    auto *cancel = ten_character_button(cancel_button());
    auto *proceed = ten_character_button(proceed_button());

    auto *frame = new QWidget;
    auto *buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addSpacing(10);
    buttons->addWidget(cancel);
    buttons->addSpacing(10 + 10);
    buttons->addWidget(proceed);
    buttons->addSpacing(10);

    stack_from_top(dialog, {{label, 10, 10}, {frame, 10, 10}});

    const auto on_cancel = [&loop] { loop.exit(EXIT_SUCCESS); };
    const auto on_proceed = [dialog, interface, root, &discovery, &loop] {
        destroy_window(dialog);
        switch (local_network_allowed(interface, root, discovery.local_network)) {
        case LocalNetworkAccess::Allowed:
            break;
        case LocalNetworkAccess::Denied:
            loop.exit(EXIT_FAILURE);
            return;
        case LocalNetworkAccess::Canceled:
            loop.exit(EXIT_SUCCESS);
            return;
        }
        run_scan_with_progress(interface, root, discovery.scan, loop);
    };
    QObject::connect(cancel, &QPushButton::clicked, dialog, on_cancel);
    QObject::connect(proceed, &QPushButton::clicked, dialog, on_proceed);
    // Closing the window is taken as Cancel.
    set_close_handler(dialog, on_cancel);

    center_window(dialog);
    dialog->setWindowModality(waiting_modality());
    dialog->show();
    const int status = run_event_loop(loop);
    // Quit during the scan: the flush's administrator dialog goes with its
    // command, and nothing more starts.
    if (quit_requested() && discovery.scan.end_commands)
        discovery.scan.end_commands();
    close_every_window(root);
    return status;
}

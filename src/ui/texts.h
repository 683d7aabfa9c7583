#pragma once

#include <QString>
#include <QStringList>

// Every title and sentence that the front end shows, each made here and
// nowhere else, so that the README's and the manual page's words can be
// checked against the program's own (tests/print_texts.cpp prints them).
// Why a scan failed is the core's to say (discovery/scan_failures.h).

// A message box's title and text.
struct BoxMessage {
    QString title;
    QString text;
};

// The windows: their titles, the sentences and buttons in them.
QString selection_window_title();
QString selection_prompt();
// "en0 - 192.168.1.37 (Subnet Mask: 255.255.255.0)"
QString interface_option(const QString &interface, const QString &ip, const QString &netmask);
QString select_button();
QString confirmation_window_title();
// "Scanning subnet: ...\nSubnet Mask: ...", then for any mask other than
// 255.255.255.0 the count and the warning (host_count_warning).
QString subnet_lines(const QString &network, const QString &netmask);
QString host_count_warning(quint64 hosts);
QString cancel_button();
QString proceed_button();
QString progress_window_title();
QString progress_text();

// The boxes before the scan.
BoxMessage greeting_box();
BoxMessage no_interfaces_box();
BoxMessage selection_canceled_box();
BoxMessage invalid_subnet_mask_box(const QString &ip, const QString &interface, const QString &netmask);
BoxMessage local_network_access_box();
// OK came before macOS allowed it; its buttons are try_again_buttons().
BoxMessage local_network_not_allowed_yet_box();
QStringList try_again_buttons();
BoxMessage local_network_denied_box();

// The scan's end: the failure with the core's reason, or one of the two
// reports, and the notes that may stand under them.
BoxMessage scan_failed_box(const QString &reason);
BoxMessage no_gateways_box();
QString gateways_found_title();
QString gateways_found_head();
QString gateway_line(const QString &ip_address, const QString &mac_address);
QString cache_not_cleared_note();
QString table_full_note();
QString table_may_be_full_note();
QString some_not_pinged_note();
QString link_lost_note();
QString link_returned_note();

// The one line on standard error where there is no display, with what Qt said.
QString no_display_line(const QString &qt_said);

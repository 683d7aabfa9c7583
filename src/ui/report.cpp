#include "report.h"

#include "message_boxes.h"
#include "texts.h"

namespace {

// What may have kept gateways from being found, in either box.
QStringList missing_notes(const ScanOutcome &outcome)
{
    QStringList notes;
    if (outcome.neighbour_table_full)
        notes << table_full_note();
    if (outcome.neighbour_table_may_be_full)
        notes << table_may_be_full_note();
    if (outcome.some_not_pinged)
        notes << some_not_pinged_note();
    if (outcome.link_lost)
        notes << link_lost_note();
    if (outcome.link_returned)
        notes << link_returned_note();
    return notes;
}

ListedText gateway_listing(const ScanOutcome &outcome)
{
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << gateway_line(device.ip_address, device.mac_address);
    QStringList notes;
    if (!outcome.cache_cleared)
        notes << cache_not_cleared_note();
    notes << missing_notes(outcome);
    return {gateways_found_head(), lines, notes.join(QStringLiteral("\n\n"))};
}

} // namespace

QString report_text(const ScanOutcome &outcome)
{
    return plain_text(gateway_listing(outcome));
}

BoxMessage no_gateways_report(const ScanOutcome &outcome)
{
    const BoxMessage box = no_gateways_box();
    return {box.title, (QStringList{box.text} + missing_notes(outcome)).join(QStringLiteral("\n\n"))};
}

void display_orvane_results(const ScanOutcome &outcome, QWidget *root)
{
    if (outcome.gateways.isEmpty()) {
        show_message_box(root, QMessageBox::Information, no_gateways_report(outcome));
        return;
    }
    show_listing_box(root, gateways_found_title(), gateway_listing(outcome));
}

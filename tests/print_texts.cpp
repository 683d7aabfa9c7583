// Prints the program's own words for the documentation check, one a line,
// its fields parted by tabs, with "…" wherever the program fills something
// in (an address, a command, what a command said):
//   window  TITLE                      a window's title
//   box     TITLE  PARAGRAPH...        a message box, its text by paragraphs
//   note    TITLE|TITLE  TEXT          a note, and the boxes it stands under
//   ping    TEXT                       ping's failure where it wrote nothing
//   dialog  TEXT                       the Mac's administrator prompt
//   command ARGUMENTS                  a command line of the Linux set, with
//                                      "interface" and "address" in place
// Every "Scan Failed" box is printed once for each reason the core gives.
#include "discovery/commands.h"
#include "discovery/scan_failures.h"
#include "ui/report.h"
#include "ui/texts.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString filled = QStringLiteral("\u2026");

void print(const QStringList &fields)
{
    for (const QString &field : fields) {
        // A line break within a field would be lost to the check.
        if (field.contains(u'\n') || field.contains(u'\t')) {
            std::fprintf(stderr, "print_texts: a line break or tab in \"%s\"\n", qPrintable(field));
            std::exit(1);
        }
    }
    std::puts(fields.join(u'\t').toUtf8().constData());
}

QStringList paragraphs(const QString &text)
{
    // A paragraph's lines, as the README quotes them, one by one.
    return text.split(u'\n', Qt::SkipEmptyParts);
}

void print_box(const BoxMessage &box)
{
    print(QStringList{QStringLiteral("box"), box.title} + paragraphs(box.text));
}

// The notes that a report has when every one is due, less what it has when
// none is, in order; each under the boxes whose report has it. Every note
// the front end has stands under one of them.
void print_notes(const QList<std::pair<QString, std::pair<QString, QString>>> &reports)
{
    QStringList notes;
    QHash<QString, QStringList> under;
    for (const auto &[title, texts] : reports) {
        const QStringList plain = paragraphs(texts.first);
        for (const QString &paragraph : paragraphs(texts.second)) {
            if (plain.contains(paragraph))
                continue;
            if (!notes.contains(paragraph))
                notes << paragraph;
            under[paragraph] << title;
        }
    }
    for (const QString &note : {cache_not_cleared_note(), table_full_note(), table_may_be_full_note(),
                                some_not_pinged_note(), link_lost_note(), link_returned_note()}) {
        if (!notes.contains(note)) {
            std::fprintf(stderr, "print_texts: the note \"%s\" stands under no report\n", qPrintable(note));
            std::exit(1);
        }
    }
    for (const QString &note : std::as_const(notes))
        print({QStringLiteral("note"), under[note].join(u'|'), note});
}

} // namespace

int main()
{
    for (const QString &title : {selection_window_title(), confirmation_window_title(), progress_window_title()})
        print({QStringLiteral("window"), title});

    for (const BoxMessage &box : {greeting_box(), no_interfaces_box(), selection_canceled_box(),
                                  invalid_subnet_mask_box(filled, filled, filled), local_network_access_box(),
                                  local_network_not_allowed_yet_box(), local_network_denied_box()})
        print_box(box);
    for (const QString &reason : {no_ping_sent_reason(filled), no_ping_sent_reason(filled + QStringLiteral(": sendmsg: Operation not permitted")),
                                  no_request_reason(filled), no_frame_reason(filled, filled), link_lost_reason(filled), link_down_reason(filled),
                                  route_elsewhere_reason(filled, filled), route_through_gateway_reason(filled, filled, filled),
                                  resolves_nothing_reason(filled, filled),
                                  not_started_reason(filled, filled), command_failed_reason(filled, filled),
                                  no_network_reason(filled, filled)})
        print_box(scan_failed_box(reason));

    const ScanOutcome plain{.gateways = {{filled, filled}}, .cache_cleared = true};
    const ScanOutcome every_note{.gateways = {{filled, filled}},
                                 .neighbour_table_full = true,
                                 .neighbour_table_may_be_full = true,
                                 .some_not_pinged = true,
                                 .link_lost = true,
                                 .link_returned = true};
    const ScanOutcome none{.cache_cleared = true};
    const ScanOutcome none_every_note{.neighbour_table_full = true,
                                      .neighbour_table_may_be_full = true,
                                      .some_not_pinged = true,
                                      .link_returned = true};
    print_box({gateways_found_title(), report_text(plain)});
    print_box(no_gateways_report(none));
    print_notes({{gateways_found_title(), {report_text(plain), report_text(every_note)}},
                 {no_gateways_box().title, {no_gateways_report(none).text, no_gateways_report(none_every_note).text}}});

    print({QStringLiteral("ping"), ping_signal_failure()});
    print({QStringLiteral("ping"), ping_status_failure(filled)});
    print({QStringLiteral("dialog"), QString::fromUtf8(BSD_FLUSH_PROMPT)});

    const CommandSet linux = linux_commands(QStringLiteral("clear-arp-cache"));
    for (const QStringList &command : {*linux.flush(QStringLiteral("interface"), {.running_as_root = true}),
                                       linux.ping(QStringLiteral("address")), linux.listing,
                                       linux.route(QStringLiteral("address"))})
        print({QStringLiteral("command"), command_text(command)});
    return 0;
}

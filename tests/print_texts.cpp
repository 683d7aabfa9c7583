// Prints the program's own words for the documentation check, one a line,
// its fields parted by tabs, with "…" wherever the program fills something
// in (an address, a command, what a command said):
//   window  TITLE                      a window's title
//   button  LABEL                      a button of a window or box
//   option  TEXT                       an option of the selection window, for
//                                      en0 with 192.168.1.37/255.255.255.0
//   sentence TEXT                      a line of a window's text
//   box     TITLE  PARAGRAPH...        a message box, its text by paragraphs
//   note    TITLE|TITLE  TEXT          a note, and the boxes it stands under
//   ping    TEXT                       ping's failure where it wrote nothing
//   dialog  TEXT                       the Mac's administrator prompt
//   terminal TEXT                      the line on standard error without a
//                                      display
//   command SET  ROLE  ARGUMENTS       every command line a set can run, with
//                                      "<interface>" and "<address>" in place
//                                      and "<script>" for a script; a role
//                                      with ":" is another way to the same
//   pause   NAME  SECONDS              the sweep's pauses, in order
// Every "Scan Failed" box is printed once for each reason the core gives.
#include "discovery/commands.h"
#include "discovery/scan_failures.h"
#include "discovery/sweep.h"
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

// Each command line once, in the order the sweep runs them: the flush in
// every way the rights allow (run as root first), ping, the listing, and
// the route where the set asks for one.
void print_commands(const QString &name, const CommandSet &set)
{
    // Plain words, which the flush hands to the administrator dialog too.
    const QString interface = QStringLiteral("interface");
    const QString address = QStringLiteral("address");
    QList<QStringList> printed;
    const auto print_command = [&](const QString &role, QStringList argv) {
        for (QString &argument : argv) {
            if (argument == interface || argument == address)
                argument = u'<' + argument + u'>';
            else if (argument.contains(u'\n'))
                argument = QStringLiteral("<script>");
        }
        if (printed.contains(argv))
            return;
        printed << argv;
        print({QStringLiteral("command"), name, role, command_text(argv)});
    };
    // In the order the sweep first runs them.
    if (set.route)
        print_command(QStringLiteral("route"), set.route(address));
    const QList<std::pair<QString, FlushRights>> ways{
        {QStringLiteral("flush"), {.running_as_root = true}},
        {QStringLiteral("flush:terminal"), {.at_foreground_terminal = true}},
        {QStringLiteral("flush:desktop"), {}},
        {QStringLiteral("flush:terminal without sudo"), {.at_foreground_terminal = true, .sudo_missing = true}}};
    for (const auto &[role, rights] : ways) {
        if (const std::optional<QStringList> flush = set.flush(interface, rights))
            print_command(role, *flush);
    }
    if (!set.monitor.isEmpty())
        print_command(QStringLiteral("monitor"), set.monitor);
    for (int pace = 0; pace < set.paces; ++pace)
        print_command(QStringLiteral("ping"), set.ping(address, pace));
    print_command(QStringLiteral("listing"), set.listing);
}

void print_pause(const QString &name, std::chrono::duration<double> pause)
{
    print({QStringLiteral("pause"), name, QString::number(pause.count())});
}

} // namespace

int main()
{
    for (const QString &title : {selection_window_title(), confirmation_window_title(), progress_window_title()})
        print({QStringLiteral("window"), title});
    for (const QString &label : QStringList{select_button(), cancel_button(), proceed_button()} + try_again_buttons())
        print({QStringLiteral("button"), label});
    print({QStringLiteral("option"),
           interface_option(QStringLiteral("en0"), QStringLiteral("192.168.1.37"), QStringLiteral("255.255.255.0"))});
    for (const QString &text : {selection_prompt(), subnet_lines(filled, filled), host_count_warning(4094), progress_text()}) {
        for (const QString &line : paragraphs(text))
            print({QStringLiteral("sentence"), line});
    }

    for (const BoxMessage &box : {greeting_box(), no_interfaces_box(), selection_canceled_box(),
                                  invalid_subnet_mask_box(filled, filled, filled), local_network_access_box(),
                                  local_network_not_allowed_yet_box(), local_network_denied_box()})
        print_box(box);
    for (const QString &reason : {no_ping_sent_reason(filled, false),
                                  no_ping_sent_reason(filled + QStringLiteral(": sendmsg: Operation not permitted"), true),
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
    // The report of gateways found starts with its head and a line for each.
    if (paragraphs(report_text(plain)).mid(0, 2) != QStringList{gateways_found_head(), gateway_line(filled, filled)}) {
        std::fprintf(stderr, "print_texts: the report does not start with gateways_found_head and a gateway_line\n");
        return 1;
    }
    print_box({gateways_found_title(), report_text(plain)});
    print_box(no_gateways_report(none));
    print_notes({{gateways_found_title(), {report_text(plain), report_text(every_note)}},
                 {no_gateways_box().title, {no_gateways_report(none).text, no_gateways_report(none_every_note).text}}});

    print({QStringLiteral("ping"), ping_signal_failure()});
    print({QStringLiteral("ping"), ping_status_failure(filled)});
    print({QStringLiteral("dialog"), QString::fromUtf8(BSD_FLUSH_PROMPT)});
    print({QStringLiteral("terminal"), no_display_line(filled)});

    print_commands(QStringLiteral("linux"), linux_commands(QStringLiteral("clear-arp-cache")));
    print_commands(QStringLiteral("bsd"), bsd_commands());
    print_pause(QStringLiteral("after the flush"), PAUSE_AFTER_FLUSH);
    print_pause(QStringLiteral("after the pings"), PAUSE_AFTER_PINGS);
    return 0;
}

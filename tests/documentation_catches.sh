#!/bin/bash
# The documentation check fails on each kind of change it is there to catch,
# and passes where nothing changed. Each case makes its change alone, in a
# copy of its own of the files the check reads, and the cases are checked
# side by side. The check reads print_texts' output and the files; a change
# to the code reaches it through both, as a build would show it: in the copy
# of the source file, edited as a contributor would, and in what print_texts
# prints, with the lines that the change alters edited as the rebuilt
# printer prints them (the build tree's print_texts runs once, for all).
# Bash 3.2 and BSD tools, as a Mac has them.
#   documentation_catches.sh SOURCE_DIR WORK_DIR PRINT_TEXTS VERSION RELEASE_DATE
set -u
source_dir=$1 work=$2 print_texts=$3 version=$4 release_date=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tab=$(printf '\t')

rm -rf "$work"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
# What the check reads: the documents, the build's and the workflow's
# versions, the sources and the printer's, the set-up scripts.
mkdir -p "$work/tree/tests" || exit 1
for item in CMakeLists.txt README.md CHANGELOG.md src docs packaging scripts .ci .github; do
    cp -R "$source_dir/$item" "$work/tree/" || exit 1
done
cp "$source_dir/tests/print_texts.cpp" "$work/tree/tests/" || exit 1
"$print_texts" >"$work/printed" || { echo "FAIL: $print_texts did not print the program's texts"; exit 1; }

# catches NAME EXPECTED: a case, in a copy of the tree, whose check must
# fail and say EXPECTED (an extended regular expression) among its
# failures; the case's changes follow it. The first case, untouched, must
# pass.
cases=-1
catches() {
    cases=$((cases + 1))
    dir=$work/case$cases
    mkdir "$dir" && cp -R "$work/tree" "$dir/tree" || exit 1
    printf '%s\n' "$1" >"$dir/name"
    printf '%s\n' "$2" >"$dir/expected"
}
# plant FILE EDIT...: FILE of the case's copy edited by the command EDIT,
# which reads it on its standard input and writes it edited. FILE
# "print_texts" is what the printer prints: the case's printer gives it.
plant() {
    path=$1
    shift
    if [ "$path" = print_texts ]; then
        original=$work/printed file=$dir/printed
        printf '#!/bin/sh\nexec cat "%s"\n' "$file" >"$dir/print_texts" && chmod +x "$dir/print_texts" || exit 1
    else
        original=$dir/original file=$dir/tree/$path
        cp "$file" "$original" || exit 1
    fi
    "$@" <"$original" >"$file"
    cmp -s "$file" "$original" && echo "$path" >>"$dir/unchanged"
    rm -f "$dir/original"
}
# renamed OLD NEW: print_texts' fields that are OLD made NEW, as a string
# that is the whole field in the code prints.
renamed() { awk -F "$tab" -v OFS="$tab" -v old="$1" -v new="$2" '{ for (i = 1; i <= NF; i++) if ($i == old) $i = new; print }'; }

catches "nothing changed" ''

catches "the manual losing Local Network Access" \
    'DIAGNOSTICS has no entry for the box "Local Network Access":'
plant packaging/orvane-gateway-finder.1.in sed '/^\.B Local Network Access$/,/^\.TP$/d'
catches "three of the README's Scan Failed rows deleted" \
    'no row for the box "Scan Failed"'
plant README.md awk '/^\| \*\*Scan Failed\*\*/ { rows++; if (rows >= 2 && rows <= 4) next } { print }'
catches "a README row reworded" \
    "README's table has a row the program does not show: \*\*No Interfaces Found\*\*"
plant README.md sed 's/in the allowed subnets/in the permitted subnets/'
catches "a command the manual gives that the program does not run" \
    'COMMANDS AND NETWORK TRAFFIC lists'
plant packaging/orvane-gateway-finder.1.in sed 's/^\.BI "ping \\-n \\-c 1 \\-W 0.001 " address$/.BI "ping \\-c 1 \\-W 1 " address/'
catches "a version the README gives that the build does not ask for" \
    'does not say "CMake '
plant README.md sed 's/CMake 3\.[0-9]*/CMake 3.16/g'
catches "the version's notes neither released nor under Unreleased" \
    'Unreleased'
plant CHANGELOG.md sed "s/To be released as $version/To be released/"
catches "a command line the README gives that the program does not run" \
    'README.md gives `ip -4 neigh show`, which the program does not run'
plant README.md sed 's/`ip -4 neigh show nud all`/`ip -4 neigh show`/'
catches "Qt's version in docs/packaging.md" \
    'docs/packaging.md says "Qt 6\.0\.99"'
plant docs/packaging.md awk '!done && sub(/Qt [0-9]+\.[0-9]+\.[0-9]+/, "Qt 6.0.99") { done = 1 } { print }'
catches "a pause the manual page gives that the sweep does not make" \
    'no pause of 2 seconds'
plant packaging/orvane-gateway-finder.1.in sed 's/after a pause of 2 seconds/after a pause of 1 second/'

# Changes to the code that print_texts prints the same after: the check
# reads them in the sources alone.
catches "a box made by a function whose name does not end in _box" \
    'does not print no_choice_made'
plant src/ui/flow.h awk '{ print } /^#include "discovery_seams.h"$/ { print "#include \"texts.h\"" }
    END { print "BoxMessage no_choice_made();" }'
catches "a box whose words stand in a header" \
    'words outside .*Choice Lost'
plant src/ui/report.h \
    awk '{ print } END { print "inline BoxMessage choice_lost_box() { return {QStringLiteral(\"Choice Lost\"), QStringLiteral(\"The choice was lost.\")}; }" }'
catches "a box whose owner is not root, its words in place" \
    'words outside .*No Choice Made'
plant src/ui/flow.cpp \
    sed 's/show_message_box(root, QMessageBox::Critical, selection_canceled_box());/show_message_box(root->window(), QMessageBox::Critical, {QStringLiteral("No Choice Made"), QStringLiteral("Nothing was chosen.")});/'
catches "a box that the printer does not print" \
    'does not print no_choice_box'
plant src/ui/texts.h awk '{ print } /^BoxMessage selection_canceled_box\(\);/ { print "BoxMessage no_choice_box();" }'

# Changes to the code that print_texts prints otherwise after.
catches "one word of a box's message" \
    'no row for the box "No Interfaces Found"'
plant src/ui/texts.cpp sed 's/in the allowed subnets/in the permitted subnets/'
plant print_texts sed 's/in the allowed subnets/in the permitted subnets/'
catches "a Scan Failed reason reworded" \
    'no row for the box "Scan Failed": .*had no entry'
plant src/discovery/scan_failures.cpp sed 's/neighbour table held no entry/neighbour table had no entry/'
plant print_texts sed 's/neighbour table held no entry/neighbour table had no entry/'
catches "a box's title renamed" \
    'no row for the box "Selection Cancelled"'
plant src/ui/texts.cpp sed 's/"Selection Canceled"/"Selection Cancelled"/'
plant print_texts renamed "Selection Canceled" "Selection Cancelled"
catches "a window title renamed" \
    'window "Network Scan Details"'
plant src/ui/texts.cpp sed 's/"Network Scan Info"/"Network Scan Details"/'
plant print_texts renamed "Network Scan Info" "Network Scan Details"
# Under the if of the note before it, without braces: every report has it,
# as the last of a plain one's paragraphs.
catches "a note added with append" \
    'no row for the box "No Orvane Gateways".*listed twice'
plant src/ui/report.cpp \
    awk '{ print } /notes << some_not_pinged_note\(\);/ { print "    notes.append(QStringLiteral(\"Some Orvane Gateways may be listed twice.\"));" }'
plant print_texts awk -F "$tab" -v OFS="$tab" \
    '$1 == "box" && ($2 == "Orvane Gateways Found" || $2 == "No Orvane Gateways") { $(NF + 1) = "Some Orvane Gateways may be listed twice." } { print }'
catches "a note under another report" \
    'no row "Note under \*\*Orvane Gateways Found\*\* and \*\*No Orvane Gateways\*\*: "The ARP cache'
plant src/ui/report.cpp awk '/if \(!outcome.cache_cleared\)/ { skip = 2 } skip > 0 { skip--; next } { print }
    /QStringList notes;/ && !done { print "    if (!outcome.cache_cleared)"; print "        notes << cache_not_cleared_note();"; done = 1 }'
plant print_texts awk -F "$tab" -v OFS="$tab" \
    '$1 == "note" && $2 == "Orvane Gateways Found" && $3 ~ /^The ARP cache/ { $2 = $2 "|No Orvane Gateways" } { print }'
catches "the line without a display reworded" \
    'quote the terminal "orvane-gateway-finder: no display for windows'
plant src/ui/texts.cpp sed 's/no display to show windows on: %1/no display for windows: %1/'
plant print_texts sed 's/no display to show windows on: …/no display for windows: …/'
catches "the Proceed button renamed" \
    'name the button "Continue"'
plant src/ui/texts.cpp sed 's/"Proceed"/"Continue"/'
plant print_texts renamed Proceed Continue
catches "the macOS ping's argv changed" \
    "bsd set's ping, .ping .*-t "
plant src/discovery/commands_bsd.cpp sed 's/QStringLiteral("-W")/QStringLiteral("-t")/'
plant print_texts awk -F "$tab" -v OFS="$tab" '$1 == "command" && $2 == "bsd" && $3 == "ping" { sub(/ -W /, " -t ", $4) } { print }'
catches "the macOS listing's argv changed" \
    "bsd set's listing, .arp -a."
plant src/discovery/commands_bsd.cpp sed 's/QStringLiteral("arp"), QStringLiteral("-an")}/QStringLiteral("arp"), QStringLiteral("-a")}/'
plant print_texts awk -F "$tab" -v OFS="$tab" '$1 == "command" && $2 == "bsd" && $3 == "listing" && $4 == "arp -an" { $4 = "arp -a" } { print }'
catches "the pause after the flush changed" \
    'no pause of 4 seconds'
plant src/discovery/sweep.h sed 's/PAUSE_AFTER_FLUSH{2}/PAUSE_AFTER_FLUSH{4}/'
plant print_texts awk -F "$tab" -v OFS="$tab" '$1 == "pause" && $2 == "after the flush" && $3 == "2" { $3 = "4" } { print }'

# The checks side by side, each case's printer where it has one: in a
# process group of their own, which a signal ends at once, while the script
# waits for it.
export source_dir print_texts version release_date
set -m
{
    i=0
    while [ $i -le $cases ]; do
        echo "$work/case$i"
        i=$((i + 1))
    done | xargs -n 1 -P "$("$source_dir/scripts/cores")" bash -c '
        printer=$print_texts
        [ -x "$1/print_texts" ] && printer=$1/print_texts
        bash "$source_dir/tests/documentation.sh" "$1/tree" "$printer" "$version" "$release_date" >"$1/said" 2>&1
        echo $? >"$1/status"' check
} &
checks=$!
set +m
trap 'kill -TERM -- -$checks 2>/dev/null; exit 1' INT TERM HUP
wait $checks

i=0
while [ $i -le $cases ]; do
    dir=$work/case$i
    name=$(cat "$dir/name") expected=$(cat "$dir/expected")
    status=$(cat "$dir/status" 2>/dev/null) said=$(cat "$dir/said" 2>/dev/null)
    i=$((i + 1))
    if [ -z "$status" ]; then
        fail "$name: the documentation check did not run"
    elif [ -z "$expected" ]; then
        [ "$status" -eq 0 ] || { fail "the check fails on the tree as it is:"; echo "$said"; }
    elif [ -f "$dir/unchanged" ]; then
        fail "$name: the change did not apply to $(cat "$dir/unchanged")"
    elif [ "$status" -eq 0 ]; then
        fail "$name: the documentation check passed"
    elif ! grep '^FAIL: ' <<<"$said" | grep -qE "$expected"; then
        fail "$name: the documentation check failed, but not with /$expected/:"
        echo "$said"
    else
        echo "caught: $name"
        grep '^FAIL: ' <<<"$said" | grep -E "$expected" | sed 's/^/    /'
    fi
done
[ $failures -eq 0 ]

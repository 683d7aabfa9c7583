#!/bin/bash
# The documentation check fails on each kind of change it is there to catch,
# and passes where nothing changed: in a copy of the tree, with a build of
# print_texts of its own, each change is made alone, the check run, and the
# change taken back. The build is made once; the changes to the documents
# come first and those that the check reads from the sources alone next,
# on the untouched build; each change to the code is then built (only what
# it touches, in the one build folder), and the code put back is built with
# the next one. Bash 3.2 and BSD tools, as a Mac has them.
#   documentation_catches.sh SOURCE_DIR WORK_DIR QT6_DIR VERSION RELEASE_DATE
set -u
source_dir=$1 work=$2 qt6_dir=$3 version=$4 release_date=$5
tree=$work/tree build=$work/build
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$tree" || exit 1
for item in CMakeLists.txt src packaging tests docs README.md CHANGELOG.md scripts .ci .github; do
    cp -R "$source_dir/$item" "$tree/" || exit 1
done

# print_texts alone, from the copy: its libraries and nothing else, built
# with no build type (no debug information, no optimisation), the quickest.
jobs=$("$source_dir/scripts/cores")
build_printer() {
    cmake --build "$build" --target print_texts --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { echo "print_texts did not build:"; tail -20 "$work/build.log"; }
}
cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE= -DBUILD_TESTING=ON -DORVANE_BENCHMARKS=OFF \
    -DQt6_DIR="$qt6_dir" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
build_printer

check() {
    bash "$tree/tests/documentation.sh" "$tree" "$build/tests/print_texts" "$version" "$release_date" 2>&1
}

# catches NAME FILE EXPECTED EDIT...: the check, run with FILE edited by
# the command EDIT (which reads the file on its standard input and writes
# the edited file), fails, and says EXPECTED (an extended regular
# expression) among its failures. A change to the code is built first;
# one that the check reads from the source alone (catches_in_source) is
# not, and comes before any that is, while the build is the untouched one.
built=untouched compile=yes
catches_in_source() {
    [ $built = untouched ] || { fail "$1: made after a change to the code was built"; return; }
    compile=no
    catches "$@"
    compile=yes
}
catches() {
    name=$1 path=$2 file=$tree/$2 expected=$3
    shift 3
    # With its time, which a file the build did not take the change from
    # gets back, so that nothing is built or configured again for it.
    cp -p "$file" "$work/original" || exit 1
    rebuilt=no
    "$@" <"$work/original" >"$file"
    if cmp -s "$file" "$work/original"; then
        fail "$name: the change did not apply to $path"
    else
        case $compile$path in yessrc/* | yestests/*) build_printer; built=changed rebuilt=yes ;; esac
        said=$(check)
        status=$?
        if [ $status -eq 0 ]; then
            fail "$name: the documentation check passed"
        elif ! grep '^FAIL: ' <<<"$said" | grep -qE "$expected"; then
            fail "$name: the documentation check failed, but not with /$expected/:"
            echo "$said"
        else
            echo "caught: $name"
            grep '^FAIL: ' <<<"$said" | grep -E "$expected" | sed 's/^/    /'
        fi
    fi
    # A file built with the change is newer than its objects again, so that
    # the next build takes it back.
    if [ $rebuilt = yes ]; then
        cp "$work/original" "$file"
    else
        cp -p "$work/original" "$file"
    fi
}

said=$(check) || { fail "the check fails on the tree as it is:"; echo "$said"; }

catches "the manual losing Local Network Access" packaging/orvane-gateway-finder.1.in \
    'DIAGNOSTICS has no entry for the box "Local Network Access":' \
    sed '/^\.B Local Network Access$/,/^\.TP$/d'
catches "three of the README's Scan Failed rows deleted" README.md \
    'no row for the box "Scan Failed"' \
    awk '/^\| \*\*Scan Failed\*\*/ { rows++; if (rows >= 2 && rows <= 4) next } { print }'
catches "a README row reworded" README.md \
    "README's table has a row the program does not show: \*\*No Interfaces Found\*\*" \
    sed 's/in the allowed subnets/in the permitted subnets/'
catches "a command the manual gives that the program does not run" packaging/orvane-gateway-finder.1.in \
    'COMMANDS AND NETWORK TRAFFIC lists' \
    sed 's/^\.BI "ping \\-n \\-c 1 \\-W 0.001 " address$/.BI "ping \\-c 1 \\-W 1 " address/'
catches "a version the README gives that the build does not ask for" README.md \
    'does not say "CMake ' \
    sed 's/CMake 3\.[0-9]*/CMake 3.16/g'
catches "the version's notes neither released nor under Unreleased" CHANGELOG.md \
    'Unreleased' \
    sed "s/To be released as $version/To be released/"
catches "a command line the README gives that the program does not run" README.md \
    'README.md gives `ip -4 neigh show`, which the program does not run' \
    sed 's/`ip -4 neigh show nud all`/`ip -4 neigh show`/'
catches "Qt's version in docs/packaging.md" docs/packaging.md \
    'docs/packaging.md says "Qt 6\.0\.99"' \
    awk '!done && sub(/Qt [0-9]+\.[0-9]+\.[0-9]+/, "Qt 6.0.99") { done = 1 } { print }'
catches "a pause the manual page gives that the sweep does not make" packaging/orvane-gateway-finder.1.in \
    'no pause of 2 seconds' \
    sed 's/after a pause of 2 seconds/after a pause of 1 second/'
catches_in_source "a box made by a function whose name does not end in _box" src/ui/flow.h \
    'does not print no_choice_made' \
    awk '{ print } END { print "BoxMessage no_choice_made();" }'
catches_in_source "a box whose words stand in a header" src/ui/report.h \
    'words outside .*Choice Lost' \
    awk '{ print } END { print "inline BoxMessage choice_lost_box() { return {QStringLiteral(\"Choice Lost\"), QStringLiteral(\"The choice was lost.\")}; }" }'
catches_in_source "a box whose owner is not root, its words in place" src/ui/flow.cpp \
    'words outside .*No Choice Made' \
    sed 's/show_message_box(root, QMessageBox::Critical, selection_canceled_box());/show_message_box(root->window(), QMessageBox::Critical, {QStringLiteral("No Choice Made"), QStringLiteral("Nothing was chosen.")});/'
catches_in_source "a box that the printer does not print" src/ui/texts.h \
    'does not print no_choice_box' \
    awk '{ print } /^BoxMessage selection_canceled_box\(\);/ { print "BoxMessage no_choice_box();" }'

catches "one word of a box's message" src/ui/texts.cpp \
    'no row for the box "No Interfaces Found"' \
    sed 's/in the allowed subnets/in the permitted subnets/'
catches "a Scan Failed reason reworded" src/discovery/scan_failures.cpp \
    'no row for the box "Scan Failed": .*had no entry' \
    sed 's/neighbour table held no entry/neighbour table had no entry/'
catches "a box's title renamed" src/ui/texts.cpp \
    'no row for the box "Selection Cancelled"' \
    sed 's/"Selection Canceled"/"Selection Cancelled"/'
catches "a window title renamed" src/ui/texts.cpp \
    'window "Network Scan Details"' \
    sed 's/"Network Scan Info"/"Network Scan Details"/'
catches "a note added with append" src/ui/report.cpp \
    'no row for the box "No Orvane Gateways".*listed twice' \
    awk '{ print } /notes << some_not_pinged_note\(\);/ { print "    notes.append(QStringLiteral(\"Some Orvane Gateways may be listed twice.\"));" }'
catches "a note under another report" src/ui/report.cpp \
    'no row "Note under \*\*Orvane Gateways Found\*\* and \*\*No Orvane Gateways\*\*: "The ARP cache' \
    awk '/if \(!outcome.cache_cleared\)/ { skip = 2 } skip > 0 { skip--; next } { print }
        /QStringList notes;/ && !done { print "    if (!outcome.cache_cleared)"; print "        notes << cache_not_cleared_note();"; done = 1 }'
catches "the line without a display reworded" src/ui/texts.cpp \
    'quote the terminal "orvane-gateway-finder: no display for windows' \
    sed 's/no display to show windows on: %1/no display for windows: %1/'
catches "the Proceed button renamed" src/ui/texts.cpp \
    'name the button "Continue"' \
    sed 's/"Proceed"/"Continue"/'
catches "the macOS ping's argv changed" src/discovery/commands_bsd.cpp \
    "bsd set's ping, .ping .*-t " \
    sed 's/QStringLiteral("-W")/QStringLiteral("-t")/'
catches "the macOS listing's argv changed" src/discovery/commands_bsd.cpp \
    "bsd set's listing, .arp -a." \
    sed 's/QStringLiteral("arp"), QStringLiteral("-an")}/QStringLiteral("arp"), QStringLiteral("-a")}/'
catches "the pause after the flush changed" src/discovery/sweep.h \
    'no pause of 4 seconds' \
    sed 's/PAUSE_AFTER_FLUSH{2}/PAUSE_AFTER_FLUSH{4}/'
[ $failures -eq 0 ]

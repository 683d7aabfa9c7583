#!/bin/bash
# The documentation says what the program does, in the program's own words,
# which print_texts prints as the code builds them:
# - every box (title and whole text, a "Scan Failed" box for each reason) and
#   every note, with the boxes it stands under, is an entry of the README's
#   table of messages and of the manual page's DIAGNOSTICS, word for word,
#   and neither has an entry the program does not show;
# - every window title and button is named in both, and no other button is
#   said to be pressed; the selection window's option and the line without
#   a display are quoted in both, and no other in their form; ping's own
#   words, and the reason of Linux's administrator dialog (the polkit
#   action's), are quoted in both, the Mac's administrator prompt in the
#   README;
# - the commands in the manual page are the Linux ones the program runs,
#   docs/architecture.md gives every line of both command sets, and no
#   document gives a command line of theirs that they do not run; the manual
#   page gives the sweep's pauses, and no document another;
# - the README's toolchain is the one CMakeLists.txt asks for, and it names
#   the version, which the manual page takes from the build; the disk
#   image's Qt and oldest macOS are the workflow's, and no document names
#   another least Qt, CMake or macOS;
# - no words stand in a string of a file of src/ outside src/ui/texts.cpp
#   and src/discovery/scan_failures.cpp unless print_texts prints them, and
#   print_texts calls every function of texts.h and scan_failures.h and
#   every one of src/ that makes a box;
# - every file of src/ is named in docs/architecture.md; the README's two
#   set-up commands are there, each on a line of its own, and are the
#   scripts that .ci/run calls; CHANGELOG.md has the version's notes, under
#   its release heading or, until then, under "Unreleased".
# Bash 3.2 and BSD tools, as a Mac has them.
#   documentation.sh SOURCE_DIR PRINT_TEXTS VERSION RELEASE_DATE
set -u
cd "$1" || exit 1
print_texts=$2 version=$3 release_date=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tab=$(printf '\t')
nl='
'
# Whether TEXT has LINE as a whole line of its own, and whether it holds
# PART: bash's own matching, which the many checks below need without a
# process each.
has_line() { case "$nl$2$nl" in *"$nl$1$nl"*) return 0 ;; esac; return 1; }
holds() { case "$2" in *"$1"*) return 0 ;; esac; return 1; }
manual=packaging/orvane-gateway-finder.1.in

texts=$("$print_texts") || { echo "FAIL: $print_texts did not print the program's texts"; exit 1; }

# A manual page's lines as they read: quotes, dashes and fonts as text, a
# font macro's words joined (the alternating ones without blanks between
# them), "..." as the program's "…".
roff_text() {
    sed 's/\\(lq/"/g; s/\\(rq/"/g; s/\\(aq/'"'"'/g; s/\\-/-/g; s/\\f[BIPR]//g; s/\\&//g; s/\\\[u203A\]/›/g; s/\.\.\./…/g' |
        awk '
        /^\.(B|I|BI|IB|BR|RB|IR|RI)( |$)/ {
            macro = $1; rest = substr($0, length(macro) + 2); words = ""; n = 0
            while (length(rest) > 0) {
                sub(/^ +/, "", rest)
                if (rest == "") break
                if (substr(rest, 1, 1) == "\"") {
                    end = index(substr(rest, 2), "\""); if (end == 0) end = length(rest)
                    word = substr(rest, 2, end - 1); rest = substr(rest, end + 2)
                } else {
                    end = index(rest, " "); if (end == 0) end = length(rest) + 1
                    word = substr(rest, 1, end - 1); rest = substr(rest, end + 1)
                }
                words = words ((n > 0 && length(macro) == 2) ? " " : "") word; n++
            }
            print words; next
        }
        { print }'
}

# A manual page's section, its entries as "TAG<tab>FIRST LINE", one a line.
manual_entries() {
    sed -n "/^\\.SH $1\$/,/^\\.SH /p" "$manual" | roff_text |
        awk -v tab="$tab" '
        $0 == ".TP" { want = 1; next }
        want == 1 { tag = $0; want = 2; next }
        want == 2 { print tag tab $0; want = 0 }'
}

# The program's boxes and notes, as the README's table and the manual write
# them: each paragraph of a text in quotes, the boxes a note stands under.
expected=$(awk -F "$tab" -v tab="$tab" '
    $1 == "box" {
        words = ""
        for (i = 3; i <= NF; i++) words = words (i > 3 ? " " : "") "\"" $i "\""
        print "box" tab $2 tab words
    }
    $1 == "note" {
        n = split($2, boxes, "|"); readme = ""; man = ""
        for (i = 1; i <= n; i++) {
            readme = readme (i > 1 ? " and " : "") "**" boxes[i] "**"
            man = man (i > 1 ? " and " : "") boxes[i]
        }
        print "note" tab readme tab man tab "\"" $3 "\""
    }' <<<"$texts")
[ -n "$(grep "^box$tab" <<<"$expected")" ] || fail "print_texts printed no box"
[ -n "$(grep "^note$tab" <<<"$expected")" ] || fail "print_texts printed no note"

# The first cells of the README's table under "When something goes wrong".
cells=$(sed -n '/^## When something goes wrong/,/^## /p' README.md | grep '^| ' | grep -v '^| ---' |
    sed 's/^| //; s/ | .*//')
diagnostics=$(manual_entries DIAGNOSTICS)

boxes=0 notes=0
while IFS="$tab" read -r kind first second third; do
    case $kind in
    box)
        boxes=$((boxes + 1))
        has_line "**$first**: $second" "$cells" || has_line "**$first** (macOS): $second" "$cells" ||
            fail "the README's table has no row for the box \"$first\": $second"
        has_line "$first$tab$second" "$diagnostics" ||
            fail "the manual page's DIAGNOSTICS has no entry for the box \"$first\": $second"
        ;;
    note)
        notes=$((notes + 1))
        has_line "Note under $first: $third" "$cells" ||
            fail "the README's table has no row \"Note under $first: $third\""
        has_line "$third${tab}Under $second:" "$diagnostics" ||
            fail "the manual page's DIAGNOSTICS has no entry $third, \"Under $second:\""
        ;;
    esac
done <<<"$expected"

# Nothing more in either than the program shows.
expected_cells=$(awk -F "$tab" '$1 == "box" { print "**" $2 "**: " $3 } $1 == "note" { print "Note under " $2 ": " $4 }' <<<"$expected")
while read -r cell; do
    case $cell in
    \*\** | Note*)
        case $cell in
        \*\**"** (macOS): "*) plain="${cell%%"** (macOS): "*}**: ${cell#*"** (macOS): "}" ;;
        *) plain=$cell ;;
        esac
        has_line "$plain" "$expected_cells" ||
            fail "the README's table has a row the program does not show: $cell"
        ;;
    esac
done <<<"$cells"
expected_entries=$(awk -F "$tab" -v tab="$tab" '$1 == "box" { print $2 tab $3 } $1 == "note" { print $4 tab "Under " $3 ":" }' <<<"$expected")
while read -r entry; do
    has_line "$entry" "$expected_entries" ||
        fail "the manual page's DIAGNOSTICS has an entry the program does not show: ${entry%%"$tab"*}"
done <<<"$diagnostics"
echo "$boxes boxes and $notes notes checked against the README's table and the manual page"

manual_text=$(roff_text <"$manual")
architecture=$(cat docs/architecture.md)
# Paragraphs as they read, their lines joined.
readme_joined=$(tr '\n' ' ' <README.md | tr -s ' ')
manual_joined=$(tr '\n' ' ' <<<"$manual_text" | tr -s ' ')
while IFS="$tab" read -r kind text; do
    case $kind in
    window)
        holds "**$text**" "$readme_joined" || fail "the README does not name the window \"$text\" (in bold)"
        has_line "$text" "$manual_text" || fail "the manual page does not name the window \"$text\" (on a line of its own)"
        ;;
    ping)
        holds "\"$text\"" "$readme_joined" || fail "the README does not quote \"$text\""
        holds "\"$text\"" "$manual_joined" || fail "the manual page does not quote \"$text\""
        ;;
    dialog)
        holds "\"$text\"" "$readme_joined" || fail "the README does not quote the Mac's administrator prompt \"$text\""
        ;;
    esac
done <<<"$texts"
# Linux's administrator dialog says the polkit action's message.
polkit=$(sed -n 's/.*<message>\(.*\)<\/message>.*/\1/p' packaging/org.orvane.gateway-finder.policy.in)
[ -n "$polkit" ] || fail "the polkit action has no message"
holds "\"$polkit\"" "$readme_joined" || fail "the README does not quote the polkit action's message \"$polkit\""
holds "\"$polkit\"" "$manual_joined" || fail "the manual page does not quote the polkit action's message \"$polkit\""

# What the documents say of the program, phrase by phrase, in one pass:
# "FILE<tab>KIND<tab>PHRASE", each file's lines joined (the manual page's as
# they read), for the kinds below.
phrases=$({
    for file in README.md CHANGELOG.md docs/*.md; do
        printf '%s\t' "$file"; tr '\n' ' ' <"$file"; echo
    done
    printf '%s\t%s\n' "$manual" "$manual_joined"
    # The manual page's commands stand in a font of their own, a line each.
    grep -E '^\.(B|BI|BR) ' "$manual" | roff_text | sed -E 's/[,.;:]+$//' | sed "s|^|$manual$tab\`|; s|\$|\`|"
} | awk -F "$tab" -v tab="$tab" '
    BEGIN {
        kinds["pressed"] = "[Pp]ress(es|ed)? [A-Z][A-Za-z]*( [A-Z][a-z]+)*|[A-Z][A-Za-z]* (is|was) pressed"
        kinds["option"] = "\"[^\"]* \\(Subnet Mask: [^\"]*\\)\""
        kinds["terminal"] = "\"orvane-gateway-finder: [^\"]*\""
        kinds["code"] = "`[^`]+`"
        kinds["pause"] = "pause of [0-9.]+ s|[0-9.]+[- ]s(econd)? pause"
        kinds["pauses"] = "[0-9.]+ s(econds)? of pauses"
        kinds["qt"] = "Qt [0-9]+\\.[0-9]+\\.[0-9]+"
        kinds["qt_minimum"] = "Qt [0-9.]+ or later"
        kinds["cmake_minimum"] = "CMake [0-9.]+ or later"
        kinds["macos_minimum"] = "for macOS [0-9.]+ and later|macOS [0-9.]+ [A-Z][a-z]+ or later"
    }
    {
        for (kind in kinds) {
            rest = $2
            while (match(rest, kinds[kind])) {
                print $1 tab kind tab substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
            }
        }
    }' | tr -s ' ')
phrases_of() { awk -F "$tab" -v kind="$1" '$2 == kind { print $1 "\t" $3 }' <<<"$phrases"; }

# The buttons: each named in both; every button that either says to press
# is one of them, or OK, the one button of Qt's own boxes.
buttons=$(sed -n "s/^button$tab//p" <<<"$texts" | sort -u)
[ -n "$buttons" ] || fail "print_texts printed no button"
while read -r label; do
    [ -n "$label" ] || continue
    grep -qwF "$label" <<<"$readme_joined" || fail "the README does not name the button \"$label\""
    grep -qwF "$label" <<<"$manual_joined" || fail "the manual page does not name the button \"$label\""
done <<<"$buttons"
while IFS="$tab" read -r file phrase; do
    case $file in README.md | "$manual") ;; *) continue ;; esac
    label=${phrase#[Pp]ress } label=${label#presses } label=${label#pressed }
    label=${label% is pressed} label=${label% was pressed}
    [ "$label" != OK ] && ! has_line "$label" "$buttons" &&
        fail "$file says to press \"$label\", which is no button of the program"
done <<<"$(phrases_of pressed)"

# The selection window's option and the line without a display, quoted in
# both; no other quote in either in their form.
for kind in option terminal; do
    text=$(sed -n "s/^$kind$tab//p" <<<"$texts")
    [ -n "$text" ] || { fail "print_texts printed no $kind"; continue; }
    holds "\"$text\"" "$readme_joined" || fail "the README does not quote the $kind \"$text\""
    holds "\"$text\"" "$manual_joined" || fail "the manual page does not quote the $kind \"$text\""
    while IFS="$tab" read -r file quote; do
        [ -n "$file" ] && [ "$quote" != "\"$text\"" ] && fail "$file quotes $quote, the program's $kind is \"$text\""
    done <<<"$(phrases_of $kind)"
done
has_line "On the terminal: \"$(sed -n "s/^terminal$tab//p" <<<"$texts")\"" "$cells" ||
    fail "the README's table has no row for the line on the terminal"

# The commands, every line of each set: the manual page's COMMANDS AND
# NETWORK TRAFFIC lists the Linux set's as it runs them (the flush as root);
# docs/architecture.md gives every line of both sets, in code. Every command
# line the README, docs/ or the manual page gives of a program that the sets
# run (one with an option or a program after it) is one of the program's,
# whole or without the placeholders at its end.
commands=$(awk -F "$tab" -v tab="$tab" '$1 == "command" { print $2 tab $3 tab $4 }' <<<"$texts")
holds "${nl}bsd$tab" "$nl$commands" && holds "${nl}linux$tab" "$nl$commands" ||
    fail "print_texts printed not both command sets"
run=$(awk -F "$tab" '$1 == "linux" && $2 !~ /:/ { gsub(/[<>]/, "", $3); print $3 }' <<<"$commands")
listed=$(manual_entries 'COMMANDS AND NETWORK TRAFFIC' | sed "s/$tab.*//")
[ "$listed" = "$run" ] ||
    fail "the manual page's COMMANDS AND NETWORK TRAFFIC lists \"$(echo $listed)\", the program runs \"$(echo $run)\""
while IFS="$tab" read -r set role line; do
    holds "\`$line\`" "$architecture" || fail "docs/architecture.md does not give the $set set's $role, \`$line\`"
done <<<"$commands"
lines=$(cut -f3 <<<"$commands")
programs=$(cut -d ' ' -f1 <<<"$lines" | sort -u)
# The manual page's placeholders are words in italics.
known=$(awk '{ print; while ($NF ~ /^<[a-z]+>$/ && NF > 1) { NF--; print } }' <<<"$lines")
known=$known$nl$(tr -d '<>' <<<"$known")
while IFS="$tab" read -r file quote; do
    quote=${quote#\`} quote=${quote%\`}
    set -- $quote
    [ $# -ge 2 ] && has_line "$1" "$programs" || continue
    case $2 in -*) ;; *) has_line "$2" "$programs" || continue ;; esac
    has_line "$quote" "$known" || fail "$file gives \`$quote\`, which the program does not run"
done <<<"$(phrases_of code)"

# The sweep's pauses: the manual page gives each, and every pause the
# documents give in seconds is one of them, or their sum.
pauses=$(sed -n "s/^pause$tab[^$tab]*$tab//p" <<<"$texts")
[ -n "$pauses" ] || fail "print_texts printed no pause"
for seconds in $pauses; do
    holds "after a pause of $seconds second" "$manual_joined" || fail "the manual page gives no pause of $seconds seconds"
done
pause_sum=$(awk '{ sum += $1 } END { print sum }' <<<"$pauses")
while IFS="$tab" read -r file phrase; do
    [ -n "$file" ] || continue
    seconds=${phrase#pause of } seconds=${seconds%% *} seconds=${seconds%-s*}
    has_line "$seconds" "$pauses" || fail "$file gives a pause of $seconds s, which the sweep does not make"
done <<<"$(phrases_of pause)"
while IFS="$tab" read -r file phrase; do
    [ -n "$file" ] && [ "${phrase%% *}" != "$pause_sum" ] &&
        fail "$file gives ${phrase%% *} s of pauses, the sweep's are $pause_sum s"
done <<<"$(phrases_of pauses)"

# The toolchain and the version.
cxx=$(sed -n 's/^set(CMAKE_CXX_STANDARD \([0-9]*\)).*/\1/p' CMakeLists.txt)
cmake_minimum=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' CMakeLists.txt)
qt_minimum=$(sed -n 's/^find_package(Qt6 \([0-9.]*\) REQUIRED.*/\1/p' CMakeLists.txt)
for needed in "C++$cxx" "CMake $cmake_minimum or later" "Qt $qt_minimum or later" "$version"; do
    grep -qF "$needed" README.md || fail "the README does not say \"$needed\""
done
# The disk image's Qt and oldest macOS, as the workflow builds it: named in
# docs/packaging.md (and the macOS in the README); no other Qt of three
# parts, and no other least version of Qt, CMake or macOS, in any document.
image_qt=$(sed -n 's/^ *version: "\([0-9.]*\)".*/\1/p' .github/workflows/ci.yml)
image_macos=$(sed -n 's/^ *MACOS_MINIMUM: "\([0-9]*\)\.0".*/\1/p' .github/workflows/ci.yml)
[ -n "$image_qt" ] && [ -n "$image_macos" ] || fail "the workflow names no Qt or oldest macOS for the disk image"
packaging=$(tr '\n' ' ' <docs/packaging.md | tr -s ' ')
holds "Qt $image_qt" "$packaging" || fail "docs/packaging.md does not say \"Qt $image_qt\""
holds "for macOS $image_macos and later" "$packaging" ||
    fail "docs/packaging.md does not say \"for macOS $image_macos and later\""
holds "macOS $image_macos " "$readme_joined" || fail "the README does not say \"macOS $image_macos\""
while IFS="$tab" read -r file kind phrase; do
    case $kind in
    qt) named=${phrase#Qt } wanted=$image_qt ;;
    qt_minimum) named=${phrase#Qt } named=${named% or later} wanted=$qt_minimum ;;
    cmake_minimum) named=${phrase#CMake } named=${named% or later} wanted=$cmake_minimum ;;
    macos_minimum) named=${phrase#for } named=${named#macOS } named=${named%% *} wanted=$image_macos ;;
    *) continue ;;
    esac
    [ "$named" = "$wanted" ] || fail "$file says \"$phrase\": the build's is $wanted"
done <<<"$phrases"
grep -q '^\.TH .*"@ORVANE_RELEASE_DATE@" "orvane-gateway-finder @PROJECT_VERSION@"' "$manual" ||
    fail "the manual page's heading does not take its date and version from the build"
grep -qF "$version" "$manual" && fail "the manual page names the version $version itself"

# Words where the check reads them: no title or sentence in a string of
# another file of src/, a header or not (comments, preprocessor lines and a
# font's family aside), but what print_texts prints.
outside=$(grep -nE '"[A-Z][a-z]+[^"]*"' $(find src -type f -name '*.cpp' -o -type f -name '*.h' |
    grep -vxE 'src/ui/texts.cpp|src/discovery/scan_failures.cpp') |
    grep -vE '^[^:]*:[0-9]+:[[:space:]]*(//|#)|QFont\(')
while read -r line; do
    [ -n "$line" ] || continue
    literal=${line#*\"} literal=${literal%%\"*}
    holds "$literal" "$texts" ||
        fail "words outside src/ui/texts.cpp and src/discovery/scan_failures.cpp: $line"
done <<<"$outside"
# Every function of texts.h and of scan_failures.h, whatever its name, and
# every function of src/ that makes a box, called by the printer.
printer=tests/print_texts.cpp
printed=$(cat "$printer")
for name in $(sed -nE 's/^[A-Za-z][A-Za-z:<>]* +&?([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' src/ui/texts.h src/discovery/scan_failures.h) \
    $(grep -rhoE 'BoxMessage[[:space:]&*]+[A-Za-z_][A-Za-z0-9_]*\(' src | sed -E 's/^BoxMessage[[:space:]&*]+//; s/\($//' | sort -u); do
    holds "$name(" "$printed" || fail "$printer does not print $name"
done

files=0
while read -r file; do
    files=$((files + 1))
    holds "\`$file\`" "$architecture" || holds "\`${file##*/}\`" "$architecture" ||
        fail "$file is not named in docs/architecture.md"
done <<<"$(find src -type f | sort)"
echo "$files files of src/, each named in docs/architecture.md"

for command in scripts/run scripts/test; do
    grep -qxE "[[:space:]]*$command" README.md || fail "the README has no line of its own with \"$command\""
    [ -x "$command" ] || fail "$command is not an executable script"
done
grep -qxE '[[:space:]]*scripts/test' .ci/run || fail ".ci/run does not call scripts/test"

# Released: its heading, dated; until then its notes stand under
# "Unreleased", which names the version they are for.
if grep -q "^## \[$version\]" CHANGELOG.md; then
    grep -qxF "## [$version] - $release_date" CHANGELOG.md ||
        fail "CHANGELOG.md's heading for $version is not \"## [$version] - $release_date\""
    packaging/changelog-entry "$version" >/dev/null || fail "CHANGELOG.md's entry for $version gives no release notes"
else
    unreleased=$(packaging/changelog-entry Unreleased) || fail "CHANGELOG.md has neither a heading for $version nor notes under \"Unreleased\""
    grep -qF "$version" <<<"${unreleased:-}" || fail "CHANGELOG.md's \"Unreleased\" notes do not say they are for $version"
fi

[ $failures -eq 0 ]

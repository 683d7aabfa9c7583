#!/bin/bash
# The scripts a Mac runs hold under its /bin/bash 3.2 and BSD tools: those of
# packaging/ and scripts/ and the tests' own scripts; those of tests/e2e/,
# which run on Linux alone, under the bash they name. Each sh script passes
# checkbashisms and dash -n; each bash script (and each sourced .sh without
# a #! line) passes bash -n and has none of the constructs in the table
# below. First the table is shown to work on CASES, snippets that must be
# flagged as their construct and ones that must pass. Exits 77 (skipped)
# without checkbashisms or dash, except under CI.
#
#   mac_scripts.sh SOURCE_DIR CASES
set -uo pipefail
source_dir=$1 cases=$2
source "$(dirname "$0")/needs.sh"
needs "the check of the Mac's scripts" checkbashisms dash
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Each construct: its key (as CASES names it), the extended regular
# expression that finds it in a line with its comment taken off, and what
# it is.
word_start='(^|[^[:alnum:]_.${-])'
word_end='([^[:alnum:]_=-]|$)'
# A command's words up to the option, and declare's options before it.
words='([[:space:]]+[^|;&)]*)?[[:space:]]'
options='([[:space:]]+-[[:alnum:]]+)*[[:space:]]+-[[:alnum:]]*'
constructs=$(cat <<TABLE
mapfile	${word_start}(mapfile|readarray)${word_end}	mapfile or readarray (bash 4)
associative	${word_start}(declare|typeset|local|readonly)${options}A	an associative array (bash 4)
nameref	${word_start}(declare|typeset|local)${options}n	a nameref (bash 4.3)
case	\\\$\{[[:alnum:]_]+(\[[^]]*\])?(,|\^)	case modification, \${x,,} or \${x^^} (bash 4)
transform	\\\$\{[[:alnum:]_]+(\[[^]]*\])?@[QEPAaKkUuL]\}	a transformation such as \${x@Q} (bash 4.4)
append-both	&>>	&>> (bash 4)
pipe-both	(^|[^|])\|&	|& (bash 4)
negative	[[:alnum:]_]\[-[0-9]+\]	a negative subscript (bash 4.3)
wait	${word_start}wait[[:space:]]+-	an option to wait, such as wait -n (bash 4.3)
coproc	${word_start}coproc${word_end}	coproc (bash 4)
sed-i	${word_start}sed${words}(-[[:alnum:]]*i([[:space:]]|$)|--in-place)	sed -i without a suffix (GNU; BSD sed takes the next word for one)
grep-P	${word_start}grep${words}(-[[:alnum:]]*P|--perl-regexp)	grep -P (GNU)
stat-c	${word_start}stat${words}(-[[:alnum:]]*c|--format|--printf)	stat -c (GNU; BSD stat has -f)
date-d	${word_start}date${words}(-[[:alnum:]]*d|--date)	date -d (GNU)
find-printf	${word_start}find${words}-printf	find -printf (GNU)
readlink-f	${word_start}readlink${words}-[[:alnum:]]*f	readlink -f (GNU; macOS 12.3 and later only)
gnu-command	${word_start}(nproc|sha256sum|tac|timeout)${word_end}	nproc, sha256sum, tac or timeout (GNU coreutils, not on macOS)
TABLE
)

# The line without its comment: from a # at its start or after a blank.
uncommented() { sed -E 's/(^|[[:space:]])#.*$/\1/' "$1"; }

# constructs_in FILE: "LINE<TAB>KEY<TAB>WHAT" for each construct found; an
# array expanded that may be empty, which bash before 4.4 takes for unbound
# under set -u, among them.
constructs_in() {
    local file=$1 array
    uncommented "$file" >"$work/code"
    # One awk for the whole table: a grep for each construct takes long.
    awk -F'\t' 'NR == FNR { key[++n] = $1; pattern[n] = $2; what[n] = $3; next }
        { for (i = 1; i <= n; i++) if ($0 ~ pattern[i]) print FNR "\t" key[i] "\t" what[i] }' - "$work/code" <<<"$constructs"
    # Arrays that start empty, each expanded other than as
    # ${a[@]+"${a[@]}"}, which expands to nothing where a is empty.
    for array in $(grep -oE '(^|[[:space:];(])[[:alpha:]_][[:alnum:]_]*=\(\)' "$work/code" |
        sed -E 's/^[[:space:];(]//; s/=\(\)$//' | sort -u); do
        sed -E "s/\\$\{$array\[([@*])\]\+\"\\$\{$array\[\1\]\}\"\}//g" "$work/code" |
            grep -nE "\\$\{$array\[[@*]\]" | awk -F: -v array="$array" \
            '{ print $1 "\tempty-array\tthe array " array ", which may be empty, expanded under set -u (bash before 4.4)" }'
    done
}

# check FILE: says each fault of the file and counts it.
check() {
    local file=$1 first found
    first=$(head -n 1 "$file")
    case $first in
    '#!/bin/sh' | '#!/usr/bin/env sh')
        checkbashisms "$file" >"$work/said" 2>&1 || fail "$file: checkbashisms: $(tr '\n' ' ' <"$work/said")"
        dash -n "$file" >"$work/said" 2>&1 || fail "$file: dash -n: $(tr '\n' ' ' <"$work/said")"
        ;;
    # A .sh without a #! line is sourced by the bash scripts.
    '#!/bin/bash' | '#!/usr/bin/env bash' | [!#]* | [#][!!]* | '')
        bash -n "$file" >"$work/said" 2>&1 || fail "$file: bash -n: $(tr '\n' ' ' <"$work/said")"
        found=$(constructs_in "$file" | awk -F'\t' '{ printf "line %s: %s; ", $1, $3 }')
        [ -z "$found" ] || fail "$file: $found"
        ;;
    *) fail "$file: starts with $first, neither sh nor bash" ;;
    esac
}

# The table on CASES: "flag<TAB>CONSTRUCT<TAB>SNIPPET" must be found as
# that construct, and only that; "pass<TAB>-<TAB>SNIPPET" not at all. \n in
# a snippet parts its lines.
rows=0
while IFS=$'\t' read -r expected construct snippet; do
    case $expected in flag | pass) ;; *) continue ;; esac
    rows=$((rows + 1))
    printf '%b\n' "$snippet" >"$work/case"
    found=$(constructs_in "$work/case" | cut -f2 | sort -u | tr '\n' ' ' | sed 's/ $//')
    if [ "$expected" = pass ]; then
        [ -z "$found" ] || fail "the snippet '$snippet' is taken for: $found"
    elif [ -z "$found" ]; then
        fail "the snippet '$snippet' is not taken for $construct"
    elif [ "$found" != "$construct" ]; then
        fail "the snippet '$snippet' is taken for: $found (not $construct)"
    fi
done <"$cases"
[ $rows -gt 0 ] || fail "no snippet in $cases"
# Every construct has a snippet that must be flagged as it.
for key in $(cut -f1 <<<"$constructs") empty-array; do
    awk -F'\t' -v key="$key" '$1 == "flag" && $2 == key { found = 1 } END { exit !found }' "$cases" ||
        fail "no snippet of $cases is flagged as $key"
done
echo "$rows snippets, each flagged as its construct or passed"

cd "$source_dir" || exit 1
scripts=0
for file in packaging/* scripts/* tests/*.sh; do
    # This check runs only on Linux, and its table names every construct.
    [ "$file" = tests/mac_scripts.sh ] && continue
    # Only scripts: packaging/ holds CMake files, templates and the icon too.
    case $(head -c 2 "$file") in
    '#!') ;;
    *) [[ $file == *.sh ]] || continue ;;
    esac
    scripts=$((scripts + 1))
    check "$file"
done
echo "$scripts scripts of packaging/, scripts/ and tests/"

# The end-to-end scripts run on Linux alone, under the bash their #! line
# names (the sourced ones under run_case.sh's): read by that bash.
e2e=0
for file in tests/e2e/*.sh; do
    first=$(head -n 1 "$file")
    case $first in
    '#!/bin/bash' | '#!/usr/bin/env bash' | [!#]* | [#][!!]* | '') ;;
    *) fail "$file: starts with $first, not bash" ;;
    esac
    bash -n "$file" >"$work/said" 2>&1 || fail "$file: bash -n: $(tr '\n' ' ' <"$work/said")"
    e2e=$((e2e + 1))
done
[ $e2e -gt 0 ] || fail "no script in tests/e2e/"
echo "$e2e end-to-end scripts of tests/e2e/, read by bash"
[ $failures -eq 0 ]

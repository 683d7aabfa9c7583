#!/bin/bash
# The documentation says what the program does: every box title and report
# note of src/ui/ stands in the README's table of messages and in the manual
# page's DIAGNOSTICS, and every title in that table is one the program has;
# every file of src/ is named in docs/architecture.md; the README's two
# set-up commands are there, each on a line of its own, and are the scripts
# that .ci/run calls; CHANGELOG.md has an entry for the version, dated as
# the release.
#   documentation.sh SOURCE_DIR VERSION RELEASE_DATE
set -uo pipefail
cd "$1" || exit 1
version=$2 release_date=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The README's table: the rows under "When something goes wrong".
table=$(sed -n '/^## When something goes wrong/,/^## /p' README.md | grep '^| ')
# The manual page's DIAGNOSTICS, its markup taken off and its lines joined.
diagnostics=$(sed -n '/^\.SH DIAGNOSTICS/,/^\.SH EXIT/p' packaging/orvane-gateway-finder.1.in |
    sed 's/\\(lq//g; s/\\(rq//g; s/\\-/-/g; s/\\f[BIPR]//g; s/^\.[A-Z][A-Z]* *//' | tr '\n' ' ')

title_pattern='show_(message_box\(root, QMessageBox::[A-Za-z]+|listing_box\(root), QStringLiteral\("[^"]+"\)'
# Read line by line: bash 3.2, the Mac's, has no mapfile.
titles=() notes=()
while IFS= read -r title; do titles+=("$title"); done < <(grep -ohE "$title_pattern" src/ui/*.cpp |
    sed 's/.*QStringLiteral("\(.*\)")$/\1/' | sort -u)
# Every box shown, its title where the pattern reads it.
[ "$(grep -ohE 'show_(message|listing)_box\(root,' src/ui/*.cpp | wc -l)" = "$(grep -ohE "$title_pattern" src/ui/*.cpp | wc -l)" ] ||
    fail "a box in src/ui/ is shown with its title where this check does not read it"
while IFS= read -r note; do notes+=("$note"); done < <(grep -ohE 'notes << QStringLiteral\("[^"]+"\)' src/ui/*.cpp |
    sed 's/.*QStringLiteral("\(.*\)")$/\1/')
[ ${#titles[@]} -gt 0 ] || fail "no box title found in src/ui/"
[ ${#notes[@]} -gt 0 ] || fail "no report note found in src/ui/"
for title in ${titles[@]+"${titles[@]}"}; do
    grep -qF "| **$title**" <<<"$table" || fail "the box \"$title\" has no row in the README's table"
    [[ $diagnostics == *"$title"* ]] || fail "the box \"$title\" is not in the manual page's DIAGNOSTICS"
done
for note in ${notes[@]+"${notes[@]}"}; do
    grep -qF "\"$note\"" <<<"$table" || fail "the note \"$note\" is not in the README's table"
    [[ $diagnostics == *"$note"* ]] || fail "the note \"$note\" is not in the manual page's DIAGNOSTICS"
done
while read -r listed; do
    printf '%s\n' ${titles[@]+"${titles[@]}"} | grep -qxF "$listed" || fail "the README's table names a box \"$listed\" that the program has not"
done < <(sed -n 's/^| \*\*\([^*]*\)\*\*.*/\1/p' <<<"$table" | sed 's/ (macOS)$//')
echo "${#titles[@]} box titles and ${#notes[@]} notes, in the README's table and the manual page"

files=0
while read -r file; do
    files=$((files + 1))
    grep -qF -e "\`$file\`" -e "\`$(basename "$file")\`" docs/architecture.md ||
        fail "$file is not named in docs/architecture.md"
done < <(find src -type f | sort)
echo "$files files of src/, each named in docs/architecture.md"

for command in scripts/run scripts/test; do
    grep -qxE "[[:space:]]*$command" README.md || fail "the README has no line of its own with \"$command\""
    [ -x "$command" ] || fail "$command is not an executable script"
done
grep -qxE '[[:space:]]*scripts/test' .ci/run || fail ".ci/run does not call scripts/test"

grep -qxF "## [$version] - $release_date" CHANGELOG.md ||
    fail "CHANGELOG.md has no heading \"## [$version] - $release_date\""
packaging/changelog-entry "$version" >/dev/null || fail "CHANGELOG.md's entry for $version gives no release notes"

[ $failures -eq 0 ]

#!/usr/bin/env bash
# The .deb as anyone rebuilds it: two clones of the checkout's commit (with
# its uncommitted changes to tracked files), at different paths, built at
# different times under umask 022 and 002, with no SOURCE_DATE_EPOCH in the
# environment, give the same bytes. Then both binaries are hardened as
# Debian builds its own, and lintian finds no error, no warning and no
# hardening tag.
#   reproducible_package.sh SOURCE_DIR
# Exits 77 (skipped) where a tool is missing, except under CI.
set -uo pipefail
source_dir=$1

source "$(dirname "$0")/needs.sh"
needs "the package test" git cmake cpack dpkg-deb cmp hardening-check lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

commit=$(git -C "$source_dir" stash create)
commit=${commit:-$(git -C "$source_dir" rev-parse HEAD)} || fail "not a git checkout: $source_dir"

# build UMASK CLONE: docs/packaging.md's package commands in a fresh clone; prints
# the .deb's path.
build() {
    (
        umask "$1"
        unset SOURCE_DATE_EPOCH
        git clone --quiet --no-checkout "$source_dir" "$2" && git -C "$2" checkout --quiet "$commit" &&
            cmake -S "$2" -B "$2/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$2.log" 2>&1 &&
            nice -n 10 cmake --build "$2/build" --parallel "$("$source_dir/scripts/cores")" >>"$2.log" 2>&1 &&
            (cd "$2/build" && cpack -G DEB >>"$2.log" 2>&1)
    ) || { tail -n 30 "$2.log" >&2; return 1; }
    ls "$2"/build/orvane-gateway-finder_*.deb
}

first=$(build 022 "$work/first") || fail "the first build failed"
second=$(build 002 "$work/a/second/clone") || fail "the second build failed"
if ! cmp -s "$first" "$second"; then
    echo "the two packages differ:"
    cmp -l "$first" "$second" | head -n 5
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -n 20
    exit 1
fi
echo "the same package twice: $(wc -c <"$first") bytes, byte for byte"

dpkg-deb -x "$first" "$work/contents"
# Control-flow protection is a property of every object linked, the C
# runtime's start files among them, which Debian builds without it.
hardening-check --nocfprotection "$work/contents/usr/bin/orvane-gateway-finder" ||
    fail "the program is not hardened"
# The helper has no array on its stack for the protector to guard.
hardening-check --nocfprotection --nostackprotector "$work/contents/usr/libexec/orvane-gateway-finder/clear-arp-cache" ||
    fail "the flush helper is not hardened"

# In the work folder: lintian leaves files of its own in its temporary folder.
TMPDIR=$work lintian --fail-on error,warning --display-info "$first" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian failed"; }
! grep -q 'hardening-' "$work/lintian.log" || { cat "$work/lintian.log"; fail "lintian: not hardened"; }
echo "hardened, and lintian is content"

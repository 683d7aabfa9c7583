#!/bin/sh
# The oldest macOS in the Info.plist that the build configures, from each
# form it can be given in: Qt 6.10 and 6.11 give theirs as "13", without
# ".0". Each row configures the project afresh, without its tests.
#   info_plist_minimum.sh SOURCE_DIR VERSION
set -eu
source_dir=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
failures=0
# row VARIABLE VALUE EXPECTED
row() {
    rm -rf "$build/tree"
    if ! cmake -S "$source_dir" -B "$build/tree" -DBUILD_TESTING=OFF -DORVANE_BENCHMARKS=OFF "-D$1=$2" \
        >"$build/configure.log" 2>&1; then
        echo "FAIL: $1=$2: the configure failed"; cat "$build/configure.log"
        failures=$((failures + 1))
    elif out=$(sh "$here/info_plist.sh" "$build/tree/packaging/Info.plist" "$version" "$3"); then
        echo "PASS: $1=$2: $out"
    else
        echo "FAIL: $1=$2: $out"
        failures=$((failures + 1))
    fi
}
row CMAKE_OSX_DEPLOYMENT_TARGET 13 13.0
row CMAKE_OSX_DEPLOYMENT_TARGET 13.0 13.0
row CMAKE_OSX_DEPLOYMENT_TARGET 14.4 14.4
# Qt for macOS sets its own; elsewhere the row gives it as Qt 6.10 does.
[ "$(uname -s)" = Darwin ] || row QT_SUPPORTED_MIN_MACOS_VERSION 13 13.0
[ $failures -eq 0 ]

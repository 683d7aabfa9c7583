#!/bin/sh
# The macOS bundle's Info.plist, as the build configures it: well-formed, and
# carrying what the bundle needs, the reason for local network access among
# it, without which macOS never asks the user and every ping is refused.
#   info_plist.sh INFO_PLIST VERSION [MACOS_MINIMUM]
set -eu
plist=$1 version=$2 minimum=${3:-}
fail() { echo "$*"; exit 1; }
xmllint --noout "$plist" || fail "not well-formed"
value() { xmllint --xpath "string(/plist/dict/key[.='$1']/following-sibling::*[1])" "$plist"; }
kind() { xmllint --xpath "name(/plist/dict/key[.='$1']/following-sibling::*[1])" "$plist"; }
expect() {
    [ "$(xmllint --xpath "count(/plist/dict/key[.='$1'])" "$plist")" = 1 ] || fail "$1: not there once"
    [ "$(kind "$1")" = string ] || fail "$1: not a string"
    [ "$(value "$1")" = "$2" ] || fail "$1: \"$(value "$1")\", not \"$2\""
}
expect CFBundleName "Orvane Gateway Finder"
expect CFBundleIdentifier org.orvane.gateway-finder
expect CFBundleExecutable "Orvane Gateway Finder"
expect CFBundleIconFile orvane-gateway-finder.icns
expect CFBundlePackageType APPL
expect CFBundleShortVersionString "$version"
expect CFBundleVersion "$version"
expect NSLocalNetworkUsageDescription \
    "Orvane Gateway Finder pings every address of the subnet you choose, to find the Orvane gateways on it."
[ "$(kind NSHighResolutionCapable)" = true ] || fail "NSHighResolutionCapable is not true"
# As macOS reads a version: major.minor, and a patch number after them.
value LSMinimumSystemVersion | grep -Eq '^[0-9]+\.[0-9]+(\.[0-9]+)?$' || fail "LSMinimumSystemVersion: \"$(value LSMinimumSystemVersion)\""
[ -z "$minimum" ] || expect LSMinimumSystemVersion "$minimum"
echo "Info.plist: well-formed, $(xmllint --xpath 'count(/plist/dict/key)' "$plist") keys, macOS $(value LSMinimumSystemVersion) and later"

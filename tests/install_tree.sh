#!/bin/sh
# What `cmake --install` puts in place, staged as a package would be (prefix
# /usr under a DESTDIR), so that a distribution's own build of the source gets
# it all: the program, its helper and the polkit action that names the helper
# where it is installed, the manual page, the metainfo, the copyright and the
# changelog.
#   install_tree.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "$*"; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

helper=/usr/libexec/orvane-gateway-finder/clear-arp-cache
[ -x "$stage/usr/bin/orvane-gateway-finder" ] || fail "no program in /usr/bin"
[ -x "$stage$helper" ] || fail "no helper at $helper"

policy=$stage/usr/share/polkit-1/actions/org.orvane.gateway-finder.policy
[ -f "$policy" ] || fail "no polkit action"
xmllint --noout --dtdvalid /usr/share/polkit-1/policyconfig-1.dtd "$policy" || fail "the polkit action is not valid"
action() { xmllint --xpath "string(/policyconfig/action[@id='org.orvane.gateway-finder.clear-arp-cache']/$1)" "$policy"; }
[ "$(action "annotate[@key='org.freedesktop.policykit.exec.path']")" = "$helper" ] ||
    fail "the action names $(action "annotate[@key='org.freedesktop.policykit.exec.path']"), not $helper"
[ "$(action defaults/allow_active)" = auth_admin ] || fail "active sessions: $(action defaults/allow_active)"
[ "$(action message)" = "Authentication is required to clear the ARP cache of a network interface before the network scan" ] ||
    fail "message: $(action message)"

doc=$stage/usr/share/doc/orvane-gateway-finder
grep -q '^License: Expat' "$doc/copyright" || fail "the copyright file names no license"
version=$(sed -n 's/^project(OrvaneGatewayFinder VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
zcat "$doc/changelog.gz" | head -n 1 | grep -qF "orvane-gateway-finder ($version) " || fail "the changelog is not of $version"
man -l "$stage/usr/share/man/man1/orvane-gateway-finder.1.gz" 2>/dev/null | grep -q 'orvane-gateway-finder - find the IP' ||
    fail "no manual page"
metainfo=$stage/usr/share/metainfo/org.orvane.gateway-finder.metainfo.xml
[ "$(xmllint --xpath 'string(/component/releases/release/@version)' "$metainfo")" = "$version" ] ||
    fail "the metainfo's release is not $version"
echo "installed: program, helper, polkit action for $helper, manual page, metainfo, copyright, changelog of $version"

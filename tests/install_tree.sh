#!/bin/sh
# What `cmake --install` puts in place, staged as a package would be (prefix
# /usr under a DESTDIR): the program, its helper and the polkit action that
# names the helper where it is installed.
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
[ "$(action defaults/allow_active)" = auth_admin_keep ] || fail "active sessions: $(action defaults/allow_active)"
[ "$(action message)" = "Authentication is required to clear the ARP cache of a network interface before the network scan" ] ||
    fail "message: $(action message)"
echo "installed: program, helper, polkit action for $helper"

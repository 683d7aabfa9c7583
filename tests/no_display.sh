#!/bin/sh
# With no display to show windows on, the program says so in one line on
# standard error and ends with a failure status, without a crash.
program=$1
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$errors"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
[ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] || { echo "not one line"; exit 1; }
case $errors in
"orvane-gateway-finder: no display to show windows on"*) ;;
*) echo "unexpected message"; exit 1 ;;
esac

#!/bin/bash
# packaging/hdiutil-retry against a stand-in hdiutil that fails a given
# number of times before it succeeds: a table of verbs and failures.
#
#   hdiutil_retry.sh WRAPPER
set -u
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/hdiutil" <<'STANDIN'
#!/bin/sh
# Fails (status 16, as hdiutil's "Resource busy") until it has run FAILURES times.
echo "$*" >>"$WORK/runs"
[ $(($(wc -l <"$WORK/runs"))) -gt "$FAILURES" ] && exit 0
echo "hdiutil: $1 failed - Resource busy" >&2
exit 16
STANDIN
chmod 755 "$work/hdiutil"

failed=0
# row VERB FAILURES STATUS RUNS: the wrapper ends with STATUS after RUNS runs.
row() {
    local verb=$1 failures=$2 status=$3 runs=$4 got
    rm -f "$work/runs"
    WORK=$work FAILURES=$failures HDIUTIL=$work/hdiutil HDIUTIL_TRIES=4 HDIUTIL_PAUSE=0 \
        "$wrapper" "$verb" -quiet image.dmg 2>"$work/err"
    got=$?
    local ran
    ran=$(($(wc -l <"$work/runs")))
    if [ "$got" -ne "$status" ] || [ "$ran" -ne "$runs" ]; then
        echo "FAIL: $verb failing $failures times: status $got after $ran runs, expected $status after $runs"
        sed 's/^/  | /' "$work/err"
        failed=$((failed + 1))
    else
        echo "PASS: $verb failing $failures times: status $got after $ran runs"
    fi
    grep -q "$verb -quiet image.dmg" "$work/runs" || { echo "FAIL: $verb: arguments not passed on"; failed=$((failed + 1)); }
}
row create 0 0 1
row create 2 0 3
row attach 2 0 3
row detach 3 0 4
row create 4 16 4
row detach 9 16 4
# Not retried: anything but create, attach and detach.
row info 2 16 1
[ $failed -eq 0 ]

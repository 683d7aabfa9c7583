# needs WHAT REQUIREMENT...: where a requirement (a command, or "root") is
# missing, says so and exits 77 (skipped), or 1 under CI, where a missing
# requirement is a failure. Sourced by the test runners.
needs() {
    local what=$1 requirement missing=
    shift
    for requirement in "$@"; do
        if [ "$requirement" = root ]; then
            [ "$(id -u)" -eq 0 ] || missing="$missing root"
        else
            command -v "$requirement" >/dev/null || missing="$missing $requirement"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "$what needs:$missing"
    [ "${CI:-}" = true ] && exit 1
    exit 77
}

# A desktop for the end-to-end cases: Xvfb with openbox, and the ways a
# person uses it: looking at windows, pressing keys, closing windows through
# the window manager. Sourced after lab.sh.

artifacts=${artifacts:-.}

# nap SECONDS: a pause that starts no process: a read that times out on a
# pipe of the case's own, which nothing writes to. The waits below look
# several times a second, and starting a process is the dearest thing they
# do (on a virtual machine, many milliseconds of processor time each).
exec {nap_fd}<> <(:)
nap() {
    read -r -t "$1" -u "$nap_fd" _ || :
}

# desktop_start: Xvfb on a display that it picks itself (-displayfd: the
# first whose socket no other server holds, so cases started side by side
# never clash), with openbox running on it. The display, and its socket's
# identity, stay in the stage for the removal of a killed case's leftovers.
desktop_start() {
    local display_file=$stage/display
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file.new" >/dev/null 2>&1 &
    xvfb_pid=$!
    waits_for test -s "$display_file.new" || lab_fail "Xvfb did not start"
    local display
    display=$(cat "$display_file.new")
    echo "$display $(file_identity "/tmp/.X11-unix/X$display")" >"$display_file"
    rm -f "$display_file.new"
    export DISPLAY=":$display"
    window_manager_start
    waits_for window_manager_runs || lab_fail "openbox did not start (artifacts/openbox.log)"
}

# window_manager_start: openbox, started again where it ended before it
# took the display (seen once among a suite's cases side by side), at most
# three times; what it said goes to the artifacts.
window_manager_start() {
    openbox >>"$artifacts/openbox.log" 2>&1 &
    window_manager_pid=$!
    window_manager_starts=1
}

window_manager_runs() {
    wmctrl -m >/dev/null 2>&1 && return 0
    if ! kill -0 "$window_manager_pid" 2>/dev/null && [ "$window_manager_starts" -lt 3 ]; then
        openbox >>"$artifacts/openbox.log" 2>&1 &
        window_manager_pid=$!
        window_manager_starts=$((window_manager_starts + 1))
    fi
    return 1
}

# desktop_stop: Xvfb ends by SIGTERM, which removes its socket; the
# session's SIGKILL after would leave it in /tmp/.X11-unix.
desktop_stop() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

# The waits. Each looks every fifth of a second for as long as the case
# may, until $give_up_at (run_case.sh: 20 seconds before the case's own
# limit, so that the wait, not the watch, says what did not come). One for
# a window also gives up once 30 seconds have passed since the program's
# scan was last seen at work, its progress window standing or its sweep
# starting processes: a slower machine's longer sweep is waited for, and a
# window that does not come is told soon after the work has stopped.

# waits_for COMMAND...: until COMMAND succeeds, within the case's time.
waits_for() {
    until "$@"; do
        [ $SECONDS -lt "$give_up_at" ] || return 1
        nap 0.2
    done
}

# waits_on_the_program COMMAND...: the same, for what the program shows.
waits_on_the_program() {
    local worked=$SECONDS looked=-1
    until "$@"; do
        if [ $SECONDS -ne $looked ]; then
            looked=$SECONDS
            scan_works && worked=$SECONDS
        fi
        [ $((SECONDS - worked)) -lt 30 ] && [ $SECONDS -lt "$give_up_at" ] || return 1
        nap 0.2
    done
}

# scan_works: the progress window stands, or what runs in the program's
# namespace changed since the last look (its sweep starts a ping for each
# address, each too short-lived to be caught by name).
scan_works() {
    local now
    now=$(ip netns pids "$lab_prefix-app" 2>/dev/null)
    [ "$now" != "${namespace_processes:-}" ] && { namespace_processes=$now; return 0; }
    shown "Scanning Network"
}

# shown TITLE: a visible window of that exact title stands; its id is in $shown_id.
shown() {
    local ids
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)
    shown_id=${ids%%$'\n'*}
    [ -n "$shown_id" ]
}

not_shown() {
    ! shown "$1"
}

# wait_window TITLE: waits for a visible window of that exact title,
# activates it and prints its id.
wait_window() {
    waits_on_the_program shown "$1" || { echo "no window \"$1\" appeared; windows: $(wmctrl -l)" >&2; return 1; }
    local id=$shown_id
    xdotool windowactivate --sync "$id" 2>/dev/null
    nap 0.3
    echo "$id"
}

# wait_gone TITLE: waits for no window of that title.
wait_gone() {
    waits_on_the_program not_shown "$1" || { echo "window \"$1\" did not go" >&2; return 1; }
}

# look NAME TITLE: waits for the window and keeps a screenshot of it as
# NAME.png among the artifacts. Its text is read back (read_back) only where
# a check reads it: many looks only wait for a window to act on, and OCR is
# the costliest step of a case.
look() {
    local id
    id=$(wait_window "$2") || return 1
    rm -f "$artifacts/$1.png" "$artifacts/$1.txt"
    import -frame -window "$id" "$artifacts/$1.png" || { echo "no screenshot of \"$2\"" >&2; return 1; }
}

# read_back NAME: what window NAME showed, read back by OCR from its
# screenshot, as NAME.txt among the artifacts, once; no text read (a window
# not yet painted) fails, rather than let a never_says pass on nothing.
read_back() {
    [ -s "$artifacts/$1.txt" ] && return 0
    convert "$artifacts/$1.png" -colorspace Gray -resize 300% "$artifacts/$1.ocr.png" || return 1
    # One thread: by default each OCR takes every processor, which the
    # cases side by side then share many times over.
    OMP_THREAD_LIMIT=1 tesseract "$artifacts/$1.ocr.png" "$artifacts/$1" --psm 6 >/dev/null 2>&1
    rm -f "$artifacts/$1.ocr.png"
    [ -s "$artifacts/$1.txt" ] || { echo "no text read back from $1.png" >&2; return 1; }
}

press() {
    xdotool key --clearmodifiers "$@"
    nap 0.2
}

close_window() {
    wmctrl -c "$1"
}

# says NAME TEXT...: each TEXT stands within a line of what window NAME
# showed (OCR reads the box's icon and the list's arrow as a letter or two).
says() {
    local name=$1 text
    shift
    read_back "$name" || return 1
    for text in "$@"; do
        grep -qF -- "$text" "$artifacts/$name.txt" ||
            { echo "\"$text\" not in $name:"; sed 's/^/  | /' "$artifacts/$name.txt"; return 1; }
    done
}

# never_says NAME TEXT...: no TEXT appears anywhere in what window NAME showed.
never_says() {
    local name=$1 text
    shift
    read_back "$name" || return 1
    for text in "$@"; do
        ! grep -qF -- "$text" "$artifacts/$name.txt" ||
            { echo "\"$text\" in $name:"; sed 's/^/  | /' "$artifacts/$name.txt"; return 1; }
    done
}

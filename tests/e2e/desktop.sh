# A desktop for the end-to-end cases: Xvfb with openbox, and the ways a
# person uses it: looking at windows, pressing keys, closing windows through
# the window manager. Sourced after lab.sh.

artifacts=${artifacts:-.}

desktop_start() {
    local display_file
    display_file=$stage/display
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    local tries=0
    while [ ! -s "$display_file" ]; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || lab_fail "Xvfb did not start"
        sleep 0.1
    done
    export DISPLAY=":$(cat "$display_file")"
    rm -f "$display_file"
    openbox >/dev/null 2>&1 &
    sleep 0.5
}

# wait_window TITLE: waits up to 30 seconds for a visible window of that
# exact title, activates it and prints its id.
wait_window() {
    local id tries=0
    while :; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        tries=$((tries + 1))
        [ $tries -lt 300 ] || { echo "no window \"$1\" appeared; windows: $(wmctrl -l)" >&2; return 1; }
        sleep 0.1
    done
    xdotool windowactivate --sync "$id" 2>/dev/null
    sleep 0.3
    echo "$id"
}

# wait_gone TITLE: waits up to 30 seconds for no window of that title.
wait_gone() {
    local tries=0
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || { echo "window \"$1\" did not go" >&2; return 1; }
        sleep 0.1
    done
}

# look NAME TITLE: waits for the window, keeps a screenshot of it as
# NAME.png among the artifacts, and its text, read back by OCR, as NAME.txt.
look() {
    local id
    id=$(wait_window "$2") || return 1
    import -frame -window "$id" "$artifacts/$1.png"
    convert "$artifacts/$1.png" -colorspace Gray -resize 300% "$artifacts/$1.ocr.png"
    tesseract "$artifacts/$1.ocr.png" "$artifacts/$1" --psm 6 >/dev/null 2>&1
    rm -f "$artifacts/$1.ocr.png"
}

press() {
    xdotool key --clearmodifiers "$@"
    sleep 0.2
}

close_window() {
    wmctrl -c "$1"
}

# says NAME TEXT...: each TEXT stands within a line of what window NAME
# showed (OCR reads the box's icon and the list's arrow as a letter or two).
says() {
    local name=$1 text
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$artifacts/$name.txt" ||
            { echo "\"$text\" not in $name:"; sed 's/^/  | /' "$artifacts/$name.txt"; return 1; }
    done
}

# never_says NAME TEXT...: no TEXT appears anywhere in what window NAME showed.
never_says() {
    local name=$1 text
    shift
    for text in "$@"; do
        ! grep -qF -- "$text" "$artifacts/$name.txt" ||
            { echo "\"$text\" in $name:"; sed 's/^/  | /' "$artifacts/$name.txt"; return 1; }
    done
}

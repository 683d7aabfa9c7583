#!/bin/bash
# Checks the deployed app bundle as a Mac with nothing installed meets it,
# on the mounted disk image:
#
#   check-bundle.sh APP MINIMUM_MACOS
#
# - every Mach-O file in it loads only the system's libraries (/System,
#   /usr/lib) and the bundle's own (@rpath, @executable_path, @loader_path),
#   and looks for @rpath only inside the bundle: nothing under /opt/homebrew,
#   /usr/local or a Qt install; no run path twice, which dyld refuses
#   (macOS 15.4 and later);
# - the executable has a run path (LC_RPATH), and each @rpath library it
#   loads is found through its run paths, in their order as dyld takes
#   them, inside the bundle;
# - each is built for both arm64 and x86_64;
# - the executable's minimum macOS, in each architecture, and Info.plist's
#   LSMinimumSystemVersion are MINIMUM_MACOS;
# - its signature verifies (codesign --verify --deep --strict);
# - each slice's libraries are checked, and each slice is started (the
#   x86_64 one where Rosetta is installed, which is said where it is not);
#   started in an environment with nothing of the build's, it is still
#   running after 10 seconds (showing its greeting: nothing is sent before
#   Proceed), and is then ended by its PID.
# Says every failure, then exits 1 if there was one. CHECK_BUNDLE_RUN_SECONDS
# sets how long the app must keep running (10).
set -uo pipefail
app=${1:?usage: check-bundle.sh APP MINIMUM_MACOS}
minimum=${2:?usage: check-bundle.sh APP MINIMUM_MACOS}
failures=0
fail() {
    echo "check-bundle: $*" >&2
    failures=$((failures + 1))
}

# The load commands' values of one kind: "otool -l" lines "name value".
load_command_values() {
    local file=$1 arch=$2 command=$3 field=$4
    otool -arch "$arch" -l "$file" | awk -v command="$command" -v field="$field" \
        '$1 == "cmd" { cmd = $2 } cmd == command && $1 == field { print $2 }'
}

machos=()
while IFS= read -r -d '' file; do
    file -b "$file" | grep -q 'Mach-O' && machos+=("$file")
done < <(find "$app" -type f -print0)
[ ${#machos[@]} -gt 0 ] || fail "no Mach-O file in $app"

for macho in ${machos[@]+"${machos[@]}"}; do
    name=${macho#"$app"/}
    archs=" $(lipo -archs "$macho") "
    for arch in arm64 x86_64; do
        [[ $archs == *" $arch "* ]] || { fail "$name is not built for $arch (it has:$archs)"; continue; }
        # Each slice links its own libraries.
        while read -r library; do
            case $library in
            /System/* | /usr/lib/* | @rpath/* | @executable_path/* | @loader_path/*) ;;
            *) fail "$name ($arch) loads $library, which a Mac with nothing installed lacks" ;;
            esac
        done < <(otool -arch "$arch" -L "$macho" | awk '/^\t/ { print $1 }')
        while read -r run_path; do
            case $run_path in
            @executable_path/* | @loader_path/*) ;;
            *) fail "$name ($arch) looks for its libraries in $run_path, outside the bundle" ;;
            esac
        done < <(load_command_values "$macho" "$arch" LC_RPATH path)
        while read -r run_path; do
            fail "$name ($arch) has the run path $run_path twice, which dyld refuses to load (duplicate LC_RPATH)"
        done < <(load_command_values "$macho" "$arch" LC_RPATH path | sort | uniq -d)
    done
done

executable="$app/Contents/MacOS/$(plutil -extract CFBundleExecutable raw -o - "$app/Contents/Info.plist")"
for arch in arm64 x86_64; do
    built_for=$(load_command_values "$executable" "$arch" LC_BUILD_VERSION minos)
    [ -n "$built_for" ] || built_for=$(load_command_values "$executable" "$arch" LC_VERSION_MIN_MACOSX version)
    [ "$built_for" = "$minimum" ] || fail "the executable ($arch) needs macOS ${built_for:-?}, not $minimum"
done
# in_bundle PATH: whether the file lies inside the bundle, once "..", "."
# and symbolic links are resolved.
app_physical=$(cd "$app" && pwd -P)
in_bundle() {
    local folder
    folder=$(cd "$(dirname "$1")" 2>/dev/null && pwd -P) || return 1
    case $folder/ in
    "$app_physical"/*) return 0 ;;
    *) return 1 ;;
    esac
}
# Where dyld looks for the executable's @rpath libraries: in each of its run
# paths in turn, @executable_path and @loader_path being its own folder. A
# library found first outside the bundle is loaded from there.
executable_folder=$(dirname "$executable")
for arch in arm64 x86_64; do
    run_paths=$(load_command_values "$executable" "$arch" LC_RPATH path)
    if [ -z "$run_paths" ]; then
        fail "the executable ($arch) has no run path (LC_RPATH), so dyld finds none of its @rpath libraries (\"no LC_RPATH's found\")"
        continue
    fi
    while read -r library; do
        found=
        while read -r run_path; do
            case $run_path in
            @executable_path*) folder=$executable_folder${run_path#@executable_path} ;;
            @loader_path*) folder=$executable_folder${run_path#@loader_path} ;;
            *) folder=$run_path ;;
            esac
            if [ -e "$folder/${library#@rpath/}" ]; then
                found=$folder/${library#@rpath/}
                break
            fi
        done <<<"$run_paths"
        if [ -z "$found" ]; then
            fail "the executable ($arch) loads $library, which none of its run paths ($(printf '%s\n' "$run_paths" | paste -s -d ' ' -)) finds in the bundle"
        elif ! in_bundle "$found"; then
            fail "the executable ($arch) loads $library from $found, outside the bundle"
        fi
    done < <(otool -arch "$arch" -L "$executable" | awk '/^\t@rpath\// { print $1 }')
done

claimed=$(plutil -extract LSMinimumSystemVersion raw -o - "$app/Contents/Info.plist")
[ "$claimed" = "$minimum" ] || fail "Info.plist claims macOS $claimed, not $minimum"

codesign --verify --deep --strict --verbose=2 "$app" || fail "the signature does not verify"

# The app gets only what a login gives every process: a home and the system's
# search path. "~" finds the home in the user database where HOME is unset.
home=$(cd ~ && pwd)
# start_slice ARCH: that slice of the app, started from the image, is still
# running after a while (at its greeting, having sent nothing), looked at
# every tenth of a second so that an end is told at once; then it is ended
# by its PID.
start_slice() {
    local log pid looks=0
    log=$(mktemp)
    arch "-$1" /usr/bin/env -i HOME="$home" PATH=/usr/bin:/bin "$executable" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && [ $looks -lt $((${CHECK_BUNDLE_RUN_SECONDS:-10} * 10)) ]; do
        sleep 0.1
        looks=$((looks + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        fail "the app ($1) ended at start with status $?: $(tr '\n' ' ' <"$log")"
    fi
    rm -f "$log"
}
start_slice arm64
# The Intel slice runs here only under Rosetta.
if arch -x86_64 /usr/bin/true 2>/dev/null; then
    start_slice x86_64
else
    echo "check-bundle: Rosetta is not installed, so the x86_64 slice was not started"
fi

[ $failures -eq 0 ] && echo "check-bundle: $app holds for macOS $minimum on arm64 and x86_64"
[ $failures -eq 0 ]

#!/bin/bash
# packaging/check-bundle.sh, on Linux, against stand-ins of the macOS tools
# it reads (file, otool, lipo, plutil, codesign) that print what those print,
# for a small bundle: a sound one passes, and each fault a Mac with nothing
# installed would meet fails it with its own message.
#
#   check_bundle.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools=$work/tools facts=$work/facts
mkdir -p "$tools" "$facts"

standin() {
    printf '#!/bin/sh\nfacts=%s\n%s\n' "$facts" "$2" >"$tools/$1"
    chmod 755 "$tools/$1"
}
standin file '[ "$1" = -b ] && shift; grep -q "^# Mach-O" "$1" && echo "Mach-O universal binary with 2 architectures" || echo data'
standin lipo 'cat "$facts/$(basename "$2").archs"'
# otool -L FILE, and otool -arch ARCH -l FILE, in otool's own layout.
standin otool 'if [ "$3" = -L ]; then
    libs="$facts/$(basename "$4").libs"
    echo "$4:"
    cat "$libs" "$libs.$2" 2>/dev/null | while IFS= read -r library; do printf "\t%s\n" "$library"; done
else
    loads="$facts/$(basename "$4").loads"; [ -f "$loads.$2" ] && loads="$loads.$2"; cat "$loads"
fi'
standin plutil 'awk -v key="<key>$2</key>" "found { sub(/.*<string>/, \"\"); sub(/<\/string>.*/, \"\"); print; exit } index(\$0, key) { found = 1 }" "$6"'
standin codesign 'exit $(cat "$facts/codesign.status")'
# arch -ARCH COMMAND...: runs the command; -x86_64 only where "Rosetta" is.
standin arch '[ "$1" = -x86_64 ] && [ ! -f "$facts/rosetta" ] && exit 1; shift; exec "$@"'

# bundle: a sound one, which each case then breaks in one place.
bundle() {
    app="$work/Orvane Gateway Finder.app"
    executable="$app/Contents/MacOS/Orvane Gateway Finder"
    rm -rf "$app" && mkdir -p "$app/Contents/MacOS" "$app/Contents/Frameworks/QtCore.framework/Versions/A" \
        "$app/Contents/Resources"
    printf '#!/bin/sh\n# Mach-O\nexec /bin/sleep 30\n' >"$executable"
    chmod 755 "$executable"
    echo '# Mach-O' >"$app/Contents/Frameworks/QtCore.framework/Versions/A/QtCore"
    echo 'icon' >"$app/Contents/Resources/orvane-gateway-finder.icns"
    cat >"$app/Contents/Info.plist" <<'PLIST'
<dict>
    <key>CFBundleExecutable</key>
    <string>Orvane Gateway Finder</string>
    <key>LSMinimumSystemVersion</key>
    <string>12.0</string>
</dict>
PLIST
    printf '%s\n' "@rpath/QtCore.framework/Versions/A/QtCore (compatibility version 6.0.0, current version 6.8.3)" \
        "/System/Library/Frameworks/AppKit.framework/Versions/C/AppKit (compatibility version 45.0.0, current version 2575.20.19)" \
        "/usr/lib/libc++.1.dylib (compatibility version 1.0.0, current version 1800.105.0)" >"$facts/Orvane Gateway Finder.libs"
    printf '%s\n' "@rpath/QtCore.framework/Versions/A/QtCore (compatibility version 6.0.0, current version 6.8.3)" \
        "/usr/lib/libSystem.B.dylib (compatibility version 1.0.0, current version 1351.0.0)" >"$facts/QtCore.libs"
    echo "x86_64 arm64" >"$facts/Orvane Gateway Finder.archs"
    echo "x86_64 arm64" >"$facts/QtCore.archs"
    load_commands 12.0 @executable_path/../Frameworks >"$facts/Orvane Gateway Finder.loads"
    load_commands 12.0 @loader_path/../../.. >"$facts/QtCore.loads"
    echo 0 >"$facts/codesign.status"
    : >"$facts/rosetta"
    rm -f "$facts"/*.loads.* "$facts"/*.libs.*
}

# load_commands MINOS [RUN_PATH...]: otool -l's build version and run paths.
load_commands() {
    local run_path number=20
    printf '%s\n' "Load command 9" "      cmd LC_BUILD_VERSION" "  cmdsize 32" " platform 1" "    minos $1" \
        "      sdk 15.2"
    shift
    for run_path in "$@"; do
        printf '%s\n' "Load command $number" "          cmd LC_RPATH" "      cmdsize 48" "         path $run_path (offset 12)"
        number=$((number + 1))
    done
}

failed=0
# case_is NAME EXPECTED_MESSAGE [RUN_SECONDS]: the check passes where the
# message is empty, and otherwise fails saying it. The app is looked at once
# at its start (the stand-in runs until it is ended) unless RUN_SECONDS is
# given: the checker tells an app that ends as soon as it ends.
case_is() {
    local name=$1 expected=$2 status
    PATH=$tools:$PATH CHECK_BUNDLE_RUN_SECONDS=${3:-0} "$checker" "$app" 12.0 >"$work/out" 2>&1
    status=$?
    if { [ -z "$expected" ] && [ $status -eq 0 ]; } ||
        { [ -n "$expected" ] && [ $status -ne 0 ] && grep -qF -- "$expected" "$work/out"; }; then
        echo "PASS: $name"
    else
        echo "FAIL: $name: status $status, expected ${expected:-success}; it said:"
        sed 's/^/  | /' "$work/out"
        failed=$((failed + 1))
    fi
}

bundle
case_is "a sound bundle" ""
bundle
echo "/opt/homebrew/opt/icu4c@78/lib/libicuuc.78.dylib (compatibility version 78.0.0, current version 78.2.0)" \
    >>"$facts/QtCore.libs"
case_is "a framework loading Homebrew's ICU" \
    "Contents/Frameworks/QtCore.framework/Versions/A/QtCore (arm64) loads /opt/homebrew/opt/icu4c@78/lib/libicuuc.78.dylib"
bundle
echo "/usr/local/opt/icu4c@78/lib/libicuuc.78.dylib (compatibility version 78.0.0, current version 78.2.0)" \
    >"$facts/QtCore.libs.x86_64"
case_is "a library only the second slice links" \
    "Contents/Frameworks/QtCore.framework/Versions/A/QtCore (x86_64) loads /usr/local/opt/icu4c@78/lib/libicuuc.78.dylib"
bundle
rm "$facts/rosetta"
case_is "a Mac without Rosetta" ""
grep -qF "Rosetta is not installed, so the x86_64 slice was not started" "$work/out" ||
    { echo "FAIL: a Mac without Rosetta is not told"; failed=$((failed + 1)); }
bundle
load_commands 12.0 /Users/runner/work/Qt/6.8.3/macos/lib >"$facts/Orvane Gateway Finder.loads"
case_is "a run path into the Qt install" "looks for its libraries in /Users/runner/work/Qt/6.8.3/macos/lib"
bundle
echo "arm64" >"$facts/QtCore.archs"
case_is "a framework for one architecture" "QtCore is not built for x86_64"
bundle
load_commands 15.0 @executable_path/../Frameworks >"$facts/Orvane Gateway Finder.loads.x86_64"
case_is "the SDK's minimum in one architecture" "the executable (x86_64) needs macOS 15.0, not 12.0"
bundle
sed 's|<string>12.0</string>|<string>11.0</string>|' "$app/Contents/Info.plist" >"$work/Info.plist" &&
    mv "$work/Info.plist" "$app/Contents/Info.plist"
case_is "Info.plist claiming another minimum" "Info.plist claims macOS 11.0, not 12.0"
bundle
echo 1 >"$facts/codesign.status"
case_is "a broken signature" "the signature does not verify"
bundle
printf '#!/bin/sh\n# Mach-O\necho "dyld: Library not loaded: @rpath/QtDBus.framework/Versions/A/QtDBus" >&2\nexit 134\n' \
    >"$executable"
case_is "an app that ends at start" "the app (arm64) ended at start with status 134: dyld: Library not loaded" 60
bundle
load_commands 12.0 >"$facts/Orvane Gateway Finder.loads"
case_is "an executable without a run path" \
    "the executable (arm64) has no run path (LC_RPATH), so dyld finds none of its @rpath libraries"
bundle
load_commands 12.0 @executable_path/../Frameworks @executable_path/../Frameworks >"$facts/Orvane Gateway Finder.loads"
case_is "a run path twice" \
    "Contents/MacOS/Orvane Gateway Finder (arm64) has the run path @executable_path/../Frameworks twice"
bundle
echo "@rpath/QtGui.framework/Versions/A/QtGui (compatibility version 6.0.0, current version 6.8.3)" \
    >>"$facts/Orvane Gateway Finder.libs"
case_is "an @rpath library missing from the bundle" \
    "the executable (arm64) loads @rpath/QtGui.framework/Versions/A/QtGui, which none of its run paths (@executable_path/../Frameworks) finds in the bundle"
bundle
echo "@rpath/QtCore.framework/Versions/A/QtCore (compatibility version 6.0.0, current version 6.8.3)" \
    >"$facts/Orvane Gateway Finder.libs.x86_64"
load_commands 12.0 @executable_path/../Library @loader_path/../Frameworks >"$facts/Orvane Gateway Finder.loads.x86_64"
case_is "a later run path that finds the library" ""
bundle
mkdir -p "$work/Qt/lib/QtCore.framework/Versions/A"
echo '# Mach-O' >"$work/Qt/lib/QtCore.framework/Versions/A/QtCore"
load_commands 12.0 "$work/Qt/lib" @executable_path/../Frameworks >"$facts/Orvane Gateway Finder.loads"
case_is "an @rpath library found first in the Qt install" \
    "the executable (arm64) loads @rpath/QtCore.framework/Versions/A/QtCore from $work/Qt/lib/QtCore.framework/Versions/A/QtCore, outside the bundle"
bundle
mkdir -p "$work/elsewhere"
load_commands 12.0 @executable_path/../../../elsewhere >"$facts/Orvane Gateway Finder.loads"
mkdir -p "$work/elsewhere/QtCore.framework/Versions/A"
echo '# Mach-O' >"$work/elsewhere/QtCore.framework/Versions/A/QtCore"
case_is "a run path that climbs out of the bundle" \
    "loads @rpath/QtCore.framework/Versions/A/QtCore from $app/Contents/MacOS/../../../elsewhere/QtCore.framework/Versions/A/QtCore, outside the bundle"
[ $failed -eq 0 ]

// Prints the AppleScript that the macOS flush hands to osascript from the
// desktop, exactly as it is handed over, for osacompile to check on a Mac.
#include "discovery/commands.h"

#include <cstdio>

int main()
{
    std::puts(bsd_desktop_flush_script().toUtf8().constData());
}

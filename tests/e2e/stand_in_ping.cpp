// A ping that runs the system's own and logs, to $COMMAND_LOG, when it
// began, with its arguments ("EPOCH ping ARGUMENTS", a line break as "|").
// The ping of $LOG_END_OF or of $HOLD_AFTER it also logs as it ends
// ("EPOCH ended ping ARGUMENTS"); once that of $HOLD_AFTER has ended, it
// holds the program there until $HOLD_RELEASE exists, for at most a
// minute, so that a case's event comes before anything else the program
// does. Any other it becomes: the program waits on the system's ping
// itself. It ends as the system's ping ended: with its status, or by the
// signal that ended it, which the program tells apart.
//
// The system's own is the first "ping" on the search path that is not this
// file. Plain C++ and POSIX, no Qt: a sweep runs it once an address, and
// on a virtual machine every process started, and every page it touches as
// it starts, is paid for; a script in its place, which ran the ping as a
// process of its own, took three times the processor time of the ping.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

extern char **environ;

namespace {

std::string system_ping()
{
    struct stat self {};
    if (stat("/proc/self/exe", &self) != 0)
        return {};
    const char *path = std::getenv("PATH");
    // Each entry, an empty one (the current folder) last too.
    std::string_view rest = path ? path : "";
    for (bool more = path != nullptr; more;) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        more = colon != std::string_view::npos;
        rest = more ? rest.substr(colon + 1) : std::string_view();
        const std::string candidate = std::string(folder.empty() ? "." : folder) + "/ping";
        struct stat found {};
        if (stat(candidate.c_str(), &found) == 0 && S_ISREG(found.st_mode) && access(candidate.c_str(), X_OK) == 0 &&
            (found.st_dev != self.st_dev || found.st_ino != self.st_ino))
            return candidate;
    }
    return {};
}

// The line in one write, so that lines of processes side by side never mix.
void log_line(const char *log, const std::string &what)
{
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    char epoch[32];
    std::snprintf(epoch, sizeof epoch, "%lld.%06lld ", static_cast<long long>(now / 1000000),
                  static_cast<long long>(now % 1000000));
    const std::string line = epoch + what + '\n';
    const int file = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        std::perror("stand-in ping: log");
        return;
    }
    if (write(file, line.data(), line.size()) < 0)
        std::perror("stand-in ping: log");
    close(file);
}

} // namespace

int main(int argc, char *argv[])
{
    const char *log = std::getenv("COMMAND_LOG");
    const std::string ping = system_ping();
    if (!log || ping.empty()) {
        std::fputs("stand-in ping: COMMAND_LOG unset, or no ping on the search path\n", stderr);
        return 2;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            arguments += ' ';
        arguments += argv[i];
    }
    for (char &c : arguments) {
        if (c == '\n')
            c = '|';
    }
    log_line(log, "ping " + arguments);

    // ping begins its messages with argv[0]: the path of the system's own,
    // as the program's runner gives the path it found on the search path.
    argv[0] = const_cast<char *>(ping.c_str());
    const std::string_view address = argc > 1 ? argv[argc - 1] : "";
    const auto is = [address](const char *variable) {
        const char *value = std::getenv(variable);
        return value && *value && address == value;
    };
    const bool hold = is("HOLD_AFTER");
    if (!hold && !is("LOG_END_OF")) {
        execv(ping.c_str(), argv);
        std::perror("stand-in ping: execv");
        return 2;
    }
    pid_t child = 0;
    if (const int error = posix_spawn(&child, ping.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        std::fprintf(stderr, "stand-in ping: posix_spawn: %s\n", std::strerror(error));
        return 2;
    }
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("stand-in ping: waitpid");
            return 2;
        }
    }
    log_line(log, "ended ping " + arguments);
    const char *release = std::getenv("HOLD_RELEASE");
    for (int tries = 0; hold && tries < 6000 && !(release && access(release, F_OK) == 0); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (WIFSIGNALED(wait_status)) {
        std::signal(WTERMSIG(wait_status), SIG_DFL);
        std::raise(WTERMSIG(wait_status));
    }
    return WEXITSTATUS(wait_status);
}

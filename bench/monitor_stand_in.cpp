// A stand-in for ip -4 monitor label neigh link that tells a neighbour
// resolved every millisecond, about as often as the sweep's pings resolve
// them, so that the stream is measured with lines to read. It ends when its
// output is closed, as ip monitor does.
#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
    for (unsigned host = 1;; ++host) {
        std::printf("[NEIGH]127.1.%u.%u dev lo lladdr 00:08:00:4a:%02x:%02x REACHABLE \n", (host >> 8) & 3,
                    host & 255, (host >> 8) & 255, host & 255);
        // SIGPIPE ends it; where SIGPIPE is ignored, the closed output is
        // told here.
        if (std::fflush(stdout) != 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// paver-slow-clients: holds N connections to a server, each sending its request head one byte a
// second and never finishing it, the way a slow or hostile client would. A connection the server
// closes is opened again, so N stay held until SIGTERM or SIGINT.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;

int Open(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    static const char kStart[] = "POST /api/save/user/data HTTP/1.1\r\nX-Slow: ";
    if (fd >= 0 && send(fd, kStart, sizeof kStart - 1, MSG_NOSIGNAL) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: paver-slow-clients PORT N\n");
        return 2;
    }
    int port = std::atoi(argv[1]);
    int count = std::atoi(argv[2]);
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::vector<int> fds(static_cast<size_t>(count), -1);
    long reopened = 0;
    bool reported = false;
    while (!stopping) {
        int held = 0;
        for (int& fd : fds) {
            if (fd >= 0 && send(fd, "x", 1, MSG_NOSIGNAL) != 1) {
                close(fd);
                fd = -1;
                ++reopened;
            }
            if (fd < 0) {
                fd = Open(port);
            }
            held += fd >= 0;
        }
        if (!reported && held == count) {
            std::printf("paver-slow-clients holding %d connections\n", held);
            std::fflush(stdout);
            reported = true;
        }
        sleep(1);
    }
    std::printf("paver-slow-clients stopped; %ld connections were closed by the server and opened again\n",
                reopened);
    return 0;
}

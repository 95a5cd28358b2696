// A peer that misbehaves on a Unix socket, for the tests of the bounds on
// every exchange with another program:
//   hostile_peer silent PATH      accepts, reads, never answers (a bus that hangs)
//   hostile_peer trickle PATH     answers sway's IPC one byte every 5 seconds
//   hostile_peer oversized PATH   answers sway's IPC with a header claiming 4 GiB,
//                                 then sends zeros for as long as it is read
//   hostile_peer prompt PATH      answers sway's IPC at once, in one piece, that
//                                 the command succeeded (what sway itself does)
//   hostile_peer cut PATH         answers sway's IPC with half its answer, then
//                                 closes the connection
// It prints "ready" once it listens, and serves until it is killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

bool sendAll(int fd, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= size_t(sent);
    }
    return true;
}

// sway's header: the magic, the payload's length, the message type.
std::string swayHeader(uint32_t length, uint32_t type)
{
    std::string header = "i3-ipc";
    header.append(reinterpret_cast<const char *>(&length), sizeof length);
    header.append(reinterpret_cast<const char *>(&type), sizeof type);
    return header;
}

void serve(int fd, const std::string &mode)
{
    char request[4096];
    if (mode == "silent") {
        while (::read(fd, request, sizeof request) > 0) {
        }
    } else if (mode == "trickle") {
        if (::read(fd, request, sizeof request) > 0) {
            const std::string payload = "[{\"success\": true}]";
            const std::string answer = swayHeader(uint32_t(payload.size()), 0) + payload;
            for (const char byte : answer) {
                if (!sendAll(fd, &byte, 1))
                    break;
                std::this_thread::sleep_for(std::chrono::seconds(5));
            }
        }
    } else if (mode == "prompt") {
        while (::read(fd, request, sizeof request) > 0) {
            const std::string payload = "[{\"success\": true}]";
            const std::string answer = swayHeader(uint32_t(payload.size()), 0) + payload;
            if (!sendAll(fd, answer.data(), answer.size()))
                break;
        }
    } else if (mode == "cut") {
        if (::read(fd, request, sizeof request) > 0) {
            const std::string payload = "[{\"success\": true}]";
            const std::string answer = swayHeader(uint32_t(payload.size()), 0) + payload;
            sendAll(fd, answer.data(), answer.size() / 2);
        }
    } else if (mode == "oversized") {
        if (::read(fd, request, sizeof request) > 0) {
            const std::string header = swayHeader(0xFFFFFFF0u, 0);
            const std::vector<char> zeros(1 << 16, '\0');
            if (sendAll(fd, header.data(), header.size())) {
                while (sendAll(fd, zeros.data(), zeros.size())) {
                }
            }
        }
    }
    ::close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hostile_peer silent|trickle|oversized|prompt|cut PATH\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[2], sizeof address.sun_path - 1);
    ::unlink(argv[2]);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(server, 16) != 0) {
        std::perror("hostile_peer");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            std::thread(serve, client, mode).detach();
    }
}

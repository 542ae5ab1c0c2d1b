// A session bus that is none, for the tests of a bus that does not answer:
//   FakeBus SOCKET silent|garbage|full
// Listens on the socket at path SOCKET and accepts every connection: on a
// silent one it never writes a byte (as a stopped daemon's socket, or a
// socket someone else listens on), on a garbage one it answers whatever
// comes with bytes that are no D-Bus. A full one accepts none, and once one
// connection waits, the next connect waits too (as with a stopped daemon
// that many clients tried). Prints "listening" once it listens and
// "connected" for each connection, and runs until it is killed.

#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path))
        return 2;
    const std::string_view kind = argv[2];
    const bool garbage = kind == "garbage";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    ::unlink(argv[1]);
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, kind == "full" ? 0 : 16) != 0)
        return 1;
    std::printf("listening\n");
    std::fflush(stdout);
    while (kind == "full")
        ::pause();
    std::vector<int> connections; // kept open: a closed one would tell the client
    for (;;) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        connections.push_back(connection);
        std::printf("connected\n");
        std::fflush(stdout);
        if (garbage) {
            constexpr char Noise[] = "\x7f\x45LF no bus here\r\nREJECTED \x01\x02\x03\r\n";
            (void)!::send(connection, Noise, sizeof Noise - 1, MSG_NOSIGNAL);
        }
    }
}

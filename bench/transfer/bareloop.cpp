// The floor of a one-connection, one-request-at-a-time client: blocking
// sockets, no event loop, no window, no folder walk. For every file of a
// local tree it sends EPSV, connects, sends STOR (or RETR) with the file's
// path under REMOTE_DIR and waits for the final reply, nothing else.
//
//   folder_bare_loop PORT USER PASSWORD LOCAL_TREE REMOTE_DIR OUT_DIR
//
// The folders under REMOTE_DIR must exist (run.sh runs it after the
// program's own upload made them). Uploads every file, then downloads every
// file into OUT_DIR; prints one line per direction like the other tools.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int g_control = -1;
std::string g_pending; // received control bytes not yet read as a reply

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "folder_bare_loop: %s\n", what.c_str());
    std::exit(1);
}

int connectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        die("socket");
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        die("cannot connect to port " + std::to_string(port));
    return s;
}

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            die("write failed");
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// The last line of the next reply ("226 Transfer complete").
std::string reply()
{
    for (;;) {
        size_t end;
        while ((end = g_pending.find("\r\n")) != std::string::npos) {
            const std::string line = g_pending.substr(0, end);
            g_pending.erase(0, end + 2);
            if (line.size() >= 4 && line[3] == ' ' && line[0] >= '1' && line[0] <= '5')
                return line;
        }
        char buffer[4096];
        const ssize_t n = ::read(g_control, buffer, sizeof buffer);
        if (n <= 0)
            die("the server closed the control connection");
        g_pending.append(buffer, static_cast<size_t>(n));
    }
}

void send(const std::string &command)
{
    const std::string line = command + "\r\n";
    writeAll(g_control, line.data(), line.size());
}

std::string ask(const std::string &command)
{
    send(command);
    return reply();
}

void expect(const std::string &answer, char first, const std::string &what)
{
    if (answer.empty() || answer[0] != first)
        die(what + ": " + answer);
}

// EPSV, then the data connection to the port it names.
int openData()
{
    const std::string answer = ask("EPSV");
    const size_t bars = answer.find("|||");
    if (answer.compare(0, 3, "229") != 0 || bars == std::string::npos)
        die("EPSV: " + answer);
    return connectTo(std::atoi(answer.c_str() + bars + 3));
}

void store(const fs::path &local, const std::string &remote)
{
    const int data = openData();
    send("STOR " + remote);
    expect(reply(), '1', "STOR " + remote);
    std::ifstream in(local, std::ios::binary);
    std::vector<char> buffer(256 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        writeAll(data, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    ::close(data);
    expect(reply(), '2', "STOR " + remote);
}

void retrieve(const std::string &remote, const fs::path &local)
{
    const int data = openData();
    send("RETR " + remote);
    expect(reply(), '1', "RETR " + remote);
    std::ofstream out(local, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(256 * 1024);
    ssize_t n;
    while ((n = ::read(data, buffer.data(), buffer.size())) > 0)
        out.write(buffer.data(), n);
    ::close(data);
    out.close();
    if (!out)
        die("cannot write " + local.string());
    expect(reply(), '2', "RETR " + remote);
}

void report(const char *label, size_t files, std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    std::printf("%-18s %5zu files %7.2f s %8.0f files/s\n", label, files, seconds, files / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s PORT USER PASSWORD LOCAL_TREE REMOTE_DIR OUT_DIR\n",
                     argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const fs::path tree = argv[4];
    const std::string remoteDir = argv[5];
    const fs::path out = argv[6];

    std::vector<fs::path> files;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(tree)) {
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), tree));
    }
    std::sort(files.begin(), files.end());

    g_control = connectTo(port);
    expect(reply(), '2', "greeting");
    const std::string user = ask(std::string("USER ") + argv[2]);
    if (user[0] == '3')
        expect(ask(std::string("PASS ") + argv[3]), '2', "PASS");
    else
        expect(user, '2', "USER");
    expect(ask("TYPE I"), '2', "TYPE I");

    auto start = std::chrono::steady_clock::now();
    for (const fs::path &f : files)
        store(tree / f, remoteDir + '/' + f.generic_string());
    report("bare loop upload", files.size(), std::chrono::steady_clock::now() - start);

    for (const fs::path &f : files)
        fs::create_directories((out / f).parent_path());
    start = std::chrono::steady_clock::now();
    for (const fs::path &f : files)
        retrieve(remoteDir + '/' + f.generic_string(), out / f);
    report("bare loop download", files.size(), std::chrono::steady_clock::now() - start);
    ask("QUIT");
    return 0;
}

#include "tests/sync/DavServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvita::testing {

namespace {

int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool answers(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

bool waitFor(int port, pid_t process) {
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (answers(port)) {
            // Another program may hold the port; then ours ends at once for
            // want of it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return ::waitpid(process, &status, WNOHANG) == 0;
        }
        if (::waitpid(process, &status, WNOHANG) == process)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The workers run as this user too (nginx started as root would hand them to
// "nobody", who cannot read the test's private directory).
std::string userName() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? entry->pw_name : "root";
}

} // namespace

pid_t DavServer::start(const std::vector<std::string>& argv, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return 0;
    processes_.push_back(pid);
    return pid;
}

DavServer::DavServer(DavServerKind kind) {
    const std::string root = root_.path();
    const std::string storage = root + "storage";
    std::filesystem::create_directories(storage);
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = freePort();
        if (kind == DavServerKind::Radicale) {
            std::ofstream(root + "users") << User << ':' << Password << '\n';
            const pid_t pid =
                start({"radicale", "-C", "/dev/null", "-H", "127.0.0.1:" + std::to_string(port_), "--auth-type",
                       "htpasswd", "--auth-htpasswd-filename", root + "users", "--auth-htpasswd-encryption", "plain",
                       "--storage-filesystem-folder", storage, "--rights-type", "owner_only"},
                      root + "radicale.log");
            running_ = pid != 0 && waitFor(port_, pid);
        } else {
            const int inner = freePort();
            const pid_t xandikos =
                start({"xandikos", "-d", storage, "--defaults", "--current-user-principal",
                       std::string("/") + User + "/", "-l", "127.0.0.1", "-p", std::to_string(inner)},
                      root + "xandikos.log");
            if (xandikos == 0 || !waitFor(inner, xandikos))
                continue;
            std::filesystem::create_directories(root + "nginx/tmp");
            std::ofstream(root + "nginx/htpasswd") << User << ":{PLAIN}" << Password << '\n';
            const std::string n = root + "nginx/";
            std::ofstream(n + "nginx.conf")
                << "daemon off;\nuser " << userName() << ";\nworker_processes 1;\npid " << n << "nginx.pid;\nerror_log "
                << n << "error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
                << "  client_body_temp_path " << n << "tmp/body;\n  proxy_temp_path " << n << "tmp/proxy;\n"
                << "  fastcgi_temp_path " << n << "tmp/fcgi;\n  uwsgi_temp_path " << n << "tmp/uwsgi;\n"
                << "  scgi_temp_path " << n << "tmp/scgi;\n  server {\n    listen 127.0.0.1:" << port_ << ";\n"
                << "    client_max_body_size 50m;\n    location / {\n      auth_basic \"ORVITA\";\n"
                << "      auth_basic_user_file " << n << "htpasswd;\n      proxy_pass http://127.0.0.1:" << inner
                << ";\n      proxy_set_header Host $http_host;\n      proxy_read_timeout 600s;\n"
                << "      proxy_send_timeout 600s;\n    }\n  }\n}\n";
            const pid_t nginx = start({"nginx", "-c", n + "nginx.conf", "-p", n}, n + "out.log");
            running_ = nginx != 0 && waitFor(port_, nginx);
        }
    }
}

DavServer::~DavServer() {
    for (pid_t pid : processes_)
        ::kill(pid, SIGTERM);
    for (pid_t pid : processes_) {
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
}

std::string DavServer::Log() const {
    std::string out;
    for (const char* name : {"radicale.log", "xandikos.log", "nginx/out.log", "nginx/error.log"}) {
        std::ifstream in(root_.path() + name, std::ios::binary);
        if (in)
            out += std::string("--- ") + name + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

std::string DavServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

} // namespace orvita::testing

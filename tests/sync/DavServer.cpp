/*
 * Runs real CalDAV and CardDAV servers as child processes on free loopback ports for the sync
 * tests. The constructor chooses the arrangement: Radicale alone or behind nginx with TLS,
 * Xandikos behind nginx or, for Digest, behind lighttpd. Children are launched by start(), which
 * notes their pids in processes_, and waitFor() holds until a server's port answers. stop() ends
 * them, after a failed attempt as well as in the destructor. Their configuration, storage and logs
 * lie below root_. When nothing comes up, running_ stays false and Log() shows what the servers
 * wrote.
 */
#include "tests/sync/DavServer.h"

#include <QCryptographicHash>
#include <QSslCertificate>

#include <algorithm>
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

// Declared outside the namespace so that it names the C library's variable. The children inherit
// this environment, PATH included.
extern char** environ;

namespace orvita::testing {

namespace {

// Binding to port 0 lets the system choose an unused port, which getsockname then reveals. The
// socket is closed again so that the server can bind the port. Another program may take it in
// between, which is why the constructor makes several attempts. Returns 0 when no port could be
// had.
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

// A connection that is accepted is enough, and nothing is sent. On loopback a port without a
// listener refuses at once, so polling costs little.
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

// Returns true only when the port answers and the child is still running. Up to 300 rounds with 20
// ms between them give a server about six seconds. A child that ends early, for example over a bad
// option, stops the wait immediately.
bool waitFor(int port, pid_t process) {
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (answers(port)) {
            // Another program may hold the port; then ours ends at once for
            // want of it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // With WNOHANG, 0 means that the child exists and has not ended.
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
    // A user id without an entry in the user database gives null.
    return entry ? entry->pw_name : "root";
}

} // namespace

// Starts a program with its output in the given log and returns its pid, or 0 if it could not be
// started. The pid goes into processes_, so whoever waits for the child himself must take it out
// again.
pid_t DavServer::start(const std::vector<std::string>& argv, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order: standard error is copied from standard output only after that
    // points to the log. O_TRUNC means that a further attempt replaces the log of the one before.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which live until the call returns. The const_cast
    // is needed because posix_spawnp takes char* arguments.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The variant with p searches PATH, so plain program names are enough. It returns the error
    // number itself, with 0 for success.
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return 0;
    processes_.push_back(pid);
    return pid;
}

bool DavServer::startRadicale(int port) {
    const std::string root = root_.path();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(root + "users") << User << ':' << Password << '\n';
    // Reading its configuration from /dev/null keeps settings of the machine out. With owner_only
    // a user reaches only the collections below their own name.
    const pid_t pid = start({"radicale", "-C", "/dev/null", "-H", "127.0.0.1:" + std::to_string(port), "--auth-type",
                             "htpasswd", "--auth-htpasswd-filename", root + "users", "--auth-htpasswd-encryption",
                             "plain", "--storage-filesystem-folder", root + "storage", "--rights-type", "owner_only"},
                            root + "radicale.log");
    return pid != 0 && waitFor(port, pid);
}

// Xandikos is given no password here, so the proxy in front has to ask for it. --defaults has it
// create a first calendar and address book for the user.
bool DavServer::startXandikos(int port) {
    const std::string root = root_.path();
    const pid_t pid = start({"xandikos", "-d", root + "storage", "--defaults", "--current-user-principal",
                             std::string("/") + User + "/", "-l", "127.0.0.1", "-p", std::to_string(port)},
                            root + "xandikos.log");
    return pid != 0 && waitFor(port, pid);
}

// nginx in front of the server on inner: with TLS it only passes the
// requests on (the server asks for the password), without it asks itself.
bool DavServer::startNginx(int inner, bool tls) {
    const std::string n = root_.path() + "nginx/";
    std::filesystem::create_directories(n + "tmp");
    std::ofstream(n + "htpasswd") << User << ":{PLAIN}" << Password << '\n';
    std::ofstream config(n + "nginx.conf");
    // With daemon off nginx stays in the foreground, so the pid from start() is the one to watch
    // and to stop. The temporary paths are all set because the built-in ones may lie in
    // directories this user cannot write to.
    config << "daemon off;\nuser " << userName() << ";\nworker_processes 1;\npid " << n << "nginx.pid;\nerror_log " << n
           << "error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
           << "  client_body_temp_path " << n << "tmp/body;\n  proxy_temp_path " << n << "tmp/proxy;\n"
           << "  fastcgi_temp_path " << n << "tmp/fcgi;\n  uwsgi_temp_path " << n << "tmp/uwsgi;\n"
           << "  scgi_temp_path " << n << "tmp/scgi;\n  server {\n    listen 127.0.0.1:" << port_ << (tls ? " ssl" : "")
           << ";\n";
    if (tls)
        config << "    ssl_certificate " << n << "cert.pem;\n    ssl_certificate_key " << n << "key.pem;\n";
    config << "    client_max_body_size 50m;\n    location / {\n";
    if (!tls)
        config << "      auth_basic \"ORVITA\";\n      auth_basic_user_file " << n << "htpasswd;\n";
    // $http_host passes on the Host header as the client sent it, port included. Addresses the
    // inner server builds from it then lead back to the proxy.
    config << "      proxy_pass http://127.0.0.1:" << inner << ";\n      proxy_set_header Host $http_host;\n"
           << "      proxy_read_timeout 600s;\n      proxy_send_timeout 600s;\n    }\n  }\n}\n";
    // The configuration must be on disk before nginx starts, and this stream would otherwise stay
    // open until the end of the function.
    config.close();
    proxy_ = start({"nginx", "-c", n + "nginx.conf", "-p", n}, n + "out.log");
    return proxy_ != 0 && waitFor(port_, proxy_);
}

// lighttpd in front of the server on inner, asking for the password by
// Digest (MD5, qop auth): the user file holds MD5(user:realm:password).
bool DavServer::startLighttpd(int inner) {
    const std::string l = root_.path() + "lighttpd/";
    std::filesystem::create_directories(l + "www");
    // The realm is part of the hash, so the user file and the configuration must use the same one,
    // or no password would fit.
    const std::string realm = "ORVITA";
    const QByteArray secret =
        QCryptographicHash::hash(QByteArray(User) + ':' + QByteArray::fromStdString(realm) + ':' + QByteArray(Password),
                                 QCryptographicHash::Md5);
    std::ofstream(l + "htdigest") << User << ':' << realm << ':' << secret.toHex().toStdString() << '\n';
    // The request size is given in kilobytes: 51200 are the same 50 MB that nginx allows.
    std::ofstream(l + "lighttpd.conf")
        << "server.document-root = \"" << l << "www\"\nserver.bind = \"127.0.0.1\"\nserver.port = " << port_
        << "\nserver.errorlog = \"" << l << "error.log\"\nserver.max-request-size = 51200\n"
        << "server.max-read-idle = 600\nserver.max-write-idle = 600\n"
        << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_proxy\")\n"
        << "auth.backend = \"htdigest\"\nauth.backend.htdigest.userfile = \"" << l << "htdigest\"\n"
        << "auth.require = (\"/\" => (\"method\" => \"digest\", \"algorithm\" => \"MD5\", \"realm\" => \"" << realm
        << "\", \"require\" => \"valid-user\"))\n"
        << "proxy.server = (\"\" => ((\"host\" => \"127.0.0.1\", \"port\" => " << inner << ")))\n";
    // -D keeps lighttpd in the foreground, so its pid stays valid for waitFor() and stop().
    proxy_ = start({"lighttpd", "-D", "-f", l + "lighttpd.conf"}, l + "out.log");
    return proxy_ != 0 && waitFor(port_, proxy_);
}

bool DavServer::makeCertificate() {
    const std::string n = root_.path() + "nginx/";
    std::filesystem::create_directories(n);
    const pid_t pid = start({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-keyout", n + "key.pem", "-out", n + "cert.pem", "-days", "2", "-subj",
                             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                            n + "openssl.log");
    int status = 0;
    if (pid == 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    // The child has been waited for, so its pid may soon belong to another process. Left in the
    // list, it would get the signal from stop().
    processes_.erase(std::remove(processes_.begin(), processes_.end(), pid), processes_.end());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DavServer::DavServer(DavServerKind kind) : tls_(kind == DavServerKind::RadicaleTls) {
    std::filesystem::create_directories(root_.path() + "storage");
    if (tls_ && !makeCertificate())
        return;
    // Each attempt takes new ports, since a port lost to another program is the failure a repeat
    // can cure.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = freePort();
        switch (kind) {
        case DavServerKind::Radicale: running_ = startRadicale(port_); break;
        case DavServerKind::Xandikos:
            inner_ = freePort();
            // The inner server must answer before the proxy starts. If it does not, && leaves the
            // proxy out.
            running_ = startXandikos(inner_) && startNginx(inner_, false);
            break;
        case DavServerKind::RadicaleTls:
            inner_ = freePort();
            running_ = startRadicale(inner_) && startNginx(inner_, true);
            break;
        case DavServerKind::XandikosDigest:
            inner_ = freePort();
            running_ = startXandikos(inner_) && startLighttpd(inner_);
            break;
        }
        if (!running_) {
            // The inner server may be running although the proxy failed, so everything started in
            // this attempt is ended before the next one.
            for (pid_t pid : processes_)
                stop(pid);
            processes_.clear();
        }
    }
}

// Asks with SIGTERM, waits up to 100 times 20 ms, about two seconds, and then kills. Once the
// child has been collected in the loop, the second waitpid returns -1 and not 0, so no kill
// follows.
void DavServer::stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

// Members are destroyed after this body, so the servers have ended before root_ goes.
DavServer::~DavServer() {
    for (pid_t pid : processes_)
        stop(pid);
}

// Reads the certificate file on every call and so follows a renewal. Gives the SHA-256 digest as
// 64 lower-case hex digits, or an empty string when there is no certificate.
std::string DavServer::Fingerprint() const {
    std::ifstream in(root_.path() + "nginx/cert.pem", std::ios::binary);
    const QByteArray pem = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    return certificates.isEmpty() ? std::string()
                                  : certificates.front().digest(QCryptographicHash::Sha256).toHex().toStdString();
}

// Restarts only nginx with a new certificate. The inner server keeps running with its data, and
// port_ stays the same, so Url() remains valid. Without TLS or a running proxy nothing is touched
// and the result is false.
bool DavServer::RenewCertificate() {
    if (!tls_ || proxy_ == 0)
        return false;
    stop(proxy_);
    processes_.erase(std::remove(processes_.begin(), processes_.end(), proxy_), processes_.end());
    proxy_ = 0;
    running_ = makeCertificate() && startNginx(inner_, true);
    return running_;
}

// Joins the logs that exist, each under its name. Which ones there are depends on the kind of
// server.
std::string DavServer::Log() const {
    std::string out;
    for (const char* name : {"radicale.log", "xandikos.log", "nginx/out.log", "nginx/error.log", "nginx/openssl.log",
                             "lighttpd/out.log", "lighttpd/error.log"}) {
        std::ifstream in(root_.path() + name, std::ios::binary);
        if (in)
            out += std::string("--- ") + name + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// The slash at the end lets callers append a path such as anna/ directly.
std::string DavServer::Url() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + "/";
}

} // namespace orvita::testing

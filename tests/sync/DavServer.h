#pragma once

// A real CardDAV/CalDAV server for a test, on a free loopback port with a
// storage of its own in a temporary directory, stopped when the object goes:
// Radicale with a password file, or Xandikos behind nginx, which asks for
// the password (Xandikos has no authentication of its own); Radicale behind
// nginx speaking TLS with a self-signed certificate made by openssl; Xandikos
// behind lighttpd asking for the password by Digest.

#include "tests/support/TemporaryDirectory.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvita::testing {

enum class DavServerKind { Radicale, Xandikos, RadicaleTls, XandikosDigest };

class DavServer {
public:
    static constexpr const char* User = "anna";
    static constexpr const char* Password = "Ge-heim 7!x"; // a blank on purpose

    explicit DavServer(DavServerKind kind);
    ~DavServer();
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    bool Running() const { return running_; }
    // "http://127.0.0.1:PORT/" ("https://" with TLS)
    std::string Url() const;
    // With TLS: the SHA-256 fingerprint of the certificate shown (lower-case
    // hex), and a new certificate in its place (the proxy restarted on the
    // same port); false when that failed.
    std::string Fingerprint() const;
    bool RenewCertificate();
    // The server's temporary directory (its storage in "storage/").
    const std::string& Root() const { return root_.path(); }
    // What the server programs wrote (for a test's failure message).
    std::string Log() const;

private:
    pid_t start(const std::vector<std::string>& argv, const std::string& log);
    bool startRadicale(int port);
    bool startXandikos(int port);
    bool startNginx(int inner, bool tls);
    bool startLighttpd(int inner);
    bool makeCertificate();
    void stop(pid_t pid);
    TemporaryDirectory root_;
    std::vector<pid_t> processes_;
    pid_t proxy_ = 0;
    int port_ = 0, inner_ = 0;
    bool tls_ = false;
    bool running_ = false;
};

} // namespace orvita::testing

#pragma once

// A real CardDAV/CalDAV server for a test, on a free loopback port with a
// storage of its own in a temporary directory, stopped when the object goes:
// Radicale with a password file, or Xandikos behind nginx, which asks for
// the password (Xandikos has no authentication of its own).

#include "tests/support/TemporaryDirectory.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvita::testing {

enum class DavServerKind { Radicale, Xandikos };

class DavServer {
public:
    static constexpr const char* User = "anna";
    static constexpr const char* Password = "Ge-heim 7!x"; // a blank on purpose

    explicit DavServer(DavServerKind kind);
    ~DavServer();
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    bool Running() const { return running_; }
    // "http://127.0.0.1:PORT/"
    std::string Url() const;
    // The server's temporary directory (its storage in "storage/").
    const std::string& Root() const { return root_.path(); }
    // What the server programs wrote (for a test's failure message).
    std::string Log() const;

private:
    pid_t start(const std::vector<std::string>& argv, const std::string& log);
    TemporaryDirectory root_;
    std::vector<pid_t> processes_;
    int port_ = 0;
    bool running_ = false;
};

} // namespace orvita::testing

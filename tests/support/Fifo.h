#pragma once

// A FIFO in place of a file, and a check that a reader of it returns at
// once instead of waiting for a writer. Should the reader hang, the check
// opens the write end itself so the test fails instead of hanging. Header
// only, like TemporaryDirectory.h.

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita::testing {

inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs read (which may open fifo) and says whether it returned within a few
// seconds.
inline bool ReturnsAtOnce(const std::string& fifo, const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // The reader waits for a writer: give it one that writes nothing.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    done.wait();
    return false;
}

} // namespace orvita::testing

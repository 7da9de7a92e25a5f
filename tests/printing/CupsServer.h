#pragma once

// A printing system of the test's own: cupsd on a configuration, a socket
// and spool directories in a temporary directory, with one queue on the
// cups-pdf backend, which writes each job as a PDF file into the PDF
// directory of the printing user's home. CUPS_SERVER points the program and
// the tools at it while the object lives; cupsd is stopped when it goes.
//
// cups-pdf runs only as root, and every test process on the machine shares
// the one output directory, so a test holds the machine-wide output lock
// while its jobs run and takes its files away afterwards.

#include "tests/support/TemporaryDirectory.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace orvita::testing {

class CupsServer {
public:
    static constexpr const char* QueueName = "OrvitaPdf";

    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // "" when the queue is ready, else why it is not (for the skip).
    const std::string& Failure() const { return failure_; }

    // cups-pdf names a job's file after its title, with the job's number
    // behind it, in $HOME/PDF of the printing user. RemoveOutput takes away
    // every file of that title; WaitForOutput waits until the queue is empty
    // and such a file is there, and gives its path ("" after the timeout).
    static void RemoveOutput(const std::string& title);
    std::string WaitForOutput(const std::string& title, std::chrono::seconds timeout) const;
    // The queue refuses every further job (cupsreject); true when done.
    bool RejectJobs() const;
    // cupsd's error log, for a test's failure message.
    std::string Log() const;

private:
    TemporaryDirectory root_;
    pid_t cupsd_ = 0;
    int outputLock_ = -1;
    std::string previousServer_;
    bool hadServer_ = false;
    std::string failure_;
};

} // namespace orvita::testing

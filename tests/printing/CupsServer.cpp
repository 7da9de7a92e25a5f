/*
 * Runs a private cupsd with one cups-pdf queue for as long as the object lives, and finds the PDF
 * files the queue writes. The constructor writes the configuration, points CUPS_SERVER at its own
 * socket, starts the daemon, waits for an answer, adds the queue and takes a lock; a step that
 * fails leaves its reason in failure_, so that has to be asked before anything else. The output
 * directory belongs to the user and not to this server, hence the lock, and hence RemoveOutput()
 * before a job and WaitForOutput() after it. The destructor stops the daemon and restores the
 * environment.
 */
#include "tests/printing/CupsServer.h"

#include "tests/support/RunCommand.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvita::testing {
namespace {

// A fixed path outside root_, so that separate test processes meet at the same lock.
constexpr const char* OutputLockFile = "/tmp/orvita-cups-pdf-output.lock";
constexpr const char* CupsPdfPpd = "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd";
// A4 as the program's PDF printer has it; the queue's PostScript made by
// cairo keeps the fonts' text, so pdftotext reads the job back (the other
// renderers turn the glyphs into pictures without their characters).

bool runs(pid_t pid) {
    int status = 0;
    // 0 means that the child has not ended. The call that finds it ended also reaps it, and later
    // ones return -1, so the answer stays false.
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// A file that cannot be opened gives an empty string, so Log() also works before cupsd has written
// anything.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

CupsServer::CupsServer() {
    if (::geteuid() != 0) {
        failure_ = "the cups-pdf backend runs only for a printing system started as root";
        return;
    }
    if (::access("/usr/sbin/cupsd", X_OK) != 0 || ::access("/usr/lib/cups/backend/cups-pdf", F_OK) != 0) {
        failure_ = "cupsd or the cups-pdf backend is not installed (scripts/install-deps.sh --test)";
        return;
    }
    const std::string dir = root_.path();
    // The filters run as the printing system's own user: they must reach
    // the directory and write their temporary files.
    ::chmod(dir.c_str(), 0755);
    // The mode of tmp is set by chmod afterwards, since the umask would cut it at creation; its
    // sticky bit keeps users from removing each other's files.
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
        std::filesystem::create_directories(dir + sub);
    ::chmod((dir + "tmp").c_str(), 01777);
    // Listening only on a socket in its own directory keeps it apart from a cupsd of the system.
    // The policy asks for no login, so lpadmin below works without one.
    std::ofstream(dir + "cupsd.conf") << "Listen " << dir << "cups.sock\n"
                                      << "LogLevel warn\nWebInterface No\nBrowsing Off\n"
                                      << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                      << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                      << "</Policy>\n";
    std::ofstream(dir + "cups-files.conf")
        << "ServerRoot " << dir << "\nRequestRoot " << dir << "spool\nCacheDir " << dir << "cache\nStateDir " << dir
        << "state\nTempDir " << dir << "tmp\nAccessLog " << dir << "log/access_log\nErrorLog " << dir
        << "log/error_log\nPageLog " << dir << "log/page_log\n"
        << "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";

    // Copied before setenv replaces it. hadServer_ tells an unset variable from an empty one, so
    // the destructor knows whether to restore or remove it.
    if (const char* server = std::getenv("CUPS_SERVER")) {
        hadServer_ = true;
        previousServer_ = server;
    }
    ::setenv("CUPS_SERVER", (dir + "cups.sock").c_str(), 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string conf = dir + "cupsd.conf";
    const std::string files = dir + "cups-files.conf";
    // With -f cupsd stays in the foreground, so cupsd_ is the daemon's own process, the one to
    // watch and to stop.
    const char* argv[] = {"/usr/sbin/cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    const int failed = ::posix_spawn(&cupsd_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        // After a failed spawn the pid is undefined; 0 keeps the destructor from signalling a
        // process.
        cupsd_ = 0;
        failure_ = "cupsd did not start";
        return;
    }
    bool ready = false;
    // Up to 250 pauses of 20 ms, about 5 seconds plus the time lpstat takes; a daemon that has
    // ended stops the wait at once.
    for (int i = 0; i < 250 && !ready && runs(cupsd_); ++i) {
        ready = RunCommand("lpstat -r 2>&1").output.find("is running") != std::string::npos;
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready) {
        failure_ = "cupsd did not answer on its socket: " + Log();
        return;
    }
    // The -E after -p enables the queue and lets it accept jobs; in front of it, it would ask for
    // encryption.
    const CommandResult added = RunCommand(std::string("lpadmin -p ") + QueueName + " -v cups-pdf:/ -m " + CupsPdfPpd +
                                           " -o PageSize=A4 -o pdftops-renderer-default=pdftocairo -E 2>&1");
    if (added.status != 0) {
        failure_ = "lpadmin failed: " + added.output;
        return;
    }
    // flock waits until another holder is done. O_CLOEXEC keeps the descriptor out of commands run
    // later, which could otherwise hold the lock beyond this object.
    outputLock_ = ::open(OutputLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (outputLock_ < 0 || ::flock(outputLock_, LOCK_EX) != 0)
        failure_ = std::string("no lock on ") + OutputLockFile;
}

CupsServer::~CupsServer() {
    if (cupsd_ > 0) {
        ::kill(cupsd_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 250 && ::waitpid(cupsd_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // 0 only if it is still running after those 5 seconds; a child already reaped gives -1 and
        // is not killed.
        if (::waitpid(cupsd_, &status, WNOHANG) == 0) {
            ::kill(cupsd_, SIGKILL);
            ::waitpid(cupsd_, &status, 0);
        }
    }
    if (hadServer_)
        ::setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    else
        ::unsetenv("CUPS_SERVER");
    if (outputLock_ >= 0)
        ::close(outputLock_);
}

namespace {

std::string outputDirectory() {
    const passwd* entry = ::getpwuid(::geteuid());
    return std::string(entry && entry->pw_dir ? entry->pw_dir : "/root") + "/PDF/";
}

std::vector<std::string> outputFiles(const std::string& title) {
    std::vector<std::string> files;
    std::error_code ignored;
    // With the error code, a directory that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(outputDirectory(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(title, 0) == 0 && entry.path().extension() == ".pdf")
            files.push_back(entry.path().string());
    }
    return files;
}

} // namespace

void CupsServer::RemoveOutput(const std::string& title) {
    for (const std::string& file : outputFiles(title))
        std::filesystem::remove(file);
}

std::string CupsServer::WaitForOutput(const std::string& title, std::chrono::seconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // The queue is asked before the files are listed, so a file counts only once no job is
        // left that could still be writing it. A second file with the same beginning would let the
        // wait run out.
        const CommandResult queued = RunCommand(std::string("lpstat -o ") + QueueName + " 2>/dev/null");
        const std::vector<std::string> files = outputFiles(title);
        if (queued.status == 0 && queued.output.empty() && files.size() == 1)
            return files.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

bool CupsServer::RejectJobs() const { return RunCommand(std::string("cupsreject ") + QueueName + " 2>&1").status == 0; }

std::string CupsServer::Log() const {
    return fileText(root_.path() + "log/cupsd.out") + fileText(root_.path() + "log/error_log");
}

} // namespace orvita::testing

// Where a file the user names is written: a regular file replaced whole, a
// link followed to its file, a device or FIFO written into and kept, a FIFO
// nobody reads refused at once, a directory refused.

#include "platform/OutputFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace orvita::testing {
namespace {

int write(const std::string& target, std::string_view text) {
    return WriteOutputFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

mode_t typeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST(OutputFile, ReplacesARegularFileKeepingItsMode) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "a.vcf";
    WriteBytes(file, "alt");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(write(file, "neu"), 0);
    EXPECT_EQ(ReadBytes(file), "neu");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entries().size(), 1u) << "no temporary file is left";
}

TEST(OutputFile, FollowsSymbolicLinksToTheFileTheyName) {
    TemporaryDirectory dir;
    ASSERT_EQ(::mkdir((dir.path() + "sub").c_str(), 0700), 0);
    WriteBytes(dir.path() + "sub/echt.vcf", "alt");
    ASSERT_EQ(::symlink("sub/echt.vcf", (dir.path() + "link.vcf").c_str()), 0);
    ASSERT_EQ(::symlink("sub/neu.vcf", (dir.path() + "haengt.vcf").c_str()), 0);

    ASSERT_EQ(write(dir.path() + "link.vcf", "neu"), 0);
    EXPECT_EQ(typeOf(dir.path() + "link.vcf"), S_IFLNK);
    EXPECT_EQ(ReadBytes(dir.path() + "sub/echt.vcf"), "neu");

    ASSERT_EQ(write(dir.path() + "haengt.vcf", "erst"), 0) << "a dangling link's file is created";
    EXPECT_EQ(typeOf(dir.path() + "haengt.vcf"), S_IFLNK);
    EXPECT_EQ(ReadBytes(dir.path() + "sub/neu.vcf"), "erst");
}

TEST(OutputFile, WritesIntoAFifoThatIsReadAndKeepsIt) {
    TemporaryDirectory dir;
    const std::string fifo = dir.path() + "pipe.pdf";
    ASSERT_TRUE(MakeFifo(fifo));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto received = std::async(std::launch::async, [reader] {
        // Before the writer comes a read sees the end of the FIFO, so only an
        // end after some bytes is the writer's close; a loaded machine may
        // take long to get there.
        std::string text;
        char chunk[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wait{reader, POLLIN, 0};
            ::poll(&wait, 1, 1000);
            const ssize_t n = ::read(reader, chunk, sizeof chunk);
            if (n > 0)
                text.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 && !text.empty())
                break;
            else if (n == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(reader);
        return text;
    });
    const std::string big(200000, 'x'); // more than a pipe holds: the writer has to wait for the reader
    EXPECT_EQ(write(fifo, big), 0);
    EXPECT_EQ(received.get(), big);
    EXPECT_EQ(typeOf(fifo), S_IFIFO);
}

TEST(OutputFile, RefusesAFifoNobodyReadsAndADirectoryAtOnce) {
    TemporaryDirectory dir;
    const std::string fifo = dir.path() + "pipe.pdf";
    ASSERT_TRUE(MakeFifo(fifo));
    int status = 0;
    EXPECT_TRUE(ReturnsAtOnce(fifo, [&] { status = write(fifo, "x"); }));
    EXPECT_EQ(status, ENXIO);
    EXPECT_EQ(typeOf(fifo), S_IFIFO);
    EXPECT_EQ(write(dir.path(), "x"), EISDIR);
}

TEST(OutputFile, WritesIntoACharacterDeviceAndKeepsIt) {
    TemporaryDirectory dir;
    const std::string device = dir.path() + "null";
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device node needs root (mknod: errno " << errno << ")";
    EXPECT_EQ(write(device, "alle Adressen"), 0);
    EXPECT_EQ(typeOf(device), S_IFCHR);
}

} // namespace
} // namespace orvita::testing

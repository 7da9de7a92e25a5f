// A file read through a mapping: the whole text, pages given back behind
// the reader and read again from the file, an empty file, and what cannot
// be mapped.

#include "platform/MappedFile.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace orvita {
namespace {

std::string writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(MappedFileTest, TextStaysReadableAfterItsPagesAreGivenBack) {
    testing::TemporaryDirectory dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * 4096 + 100; ++i)
        bytes += "BEGIN:VCARD " + std::to_string(i) + "\r\n";
    MappedFile file;
    ASSERT_EQ(file.Open(writeFile(dir.path() + "cards.vcf", bytes)), 0);
    EXPECT_EQ(file.Text(), bytes);
    file.Release(2 * 4096 + 17);
    file.Release(100); // behind what was given back already: nothing
    file.Release(bytes.size() + 4096);
    EXPECT_EQ(file.Text(), bytes) << "a page given back reads again from the file";
}

TEST(MappedFileTest, EmptyFileAndWhatCannotBeMapped) {
    testing::TemporaryDirectory dir;
    MappedFile empty;
    ASSERT_EQ(empty.Open(writeFile(dir.path() + "empty.vcf", "")), 0);
    EXPECT_TRUE(empty.Text().empty());
    empty.Release(10);
    MappedFile missing;
    EXPECT_EQ(missing.Open(dir.path() + "missing.vcf"), ENOENT);
    MappedFile directory;
    EXPECT_EQ(directory.Open(dir.path()), EINVAL);
    EXPECT_TRUE(directory.Text().empty());
}

} // namespace
} // namespace orvita

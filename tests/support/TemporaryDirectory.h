#pragma once

// A fresh directory under the system's temporary place, removed with all it
// holds when the test is done; plus byte-exact file helpers for it. Header
// only, so that the fuzz targets can use it without the test libraries.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvita::testing {

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvita-test-XXXXXX").string();
        // Without it a test would write into whatever directory it runs in.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary directory: " + pattern);
        path_ = pattern + "/";
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        // Give back write permission a test may have taken away, so all can go.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // With a closing '/'.
    const std::string& path() const { return path_; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// File contents for the tests that look at single bytes of a binary file.
using Bytes = std::vector<unsigned char>;

// The whole file as text (the default) or as Bytes; empty when it cannot be read.
template <typename Container = std::string> Container ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace orvita::testing

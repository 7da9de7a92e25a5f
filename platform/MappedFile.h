#pragma once

// A file read through a read-only private mapping, for readers that pass
// over a large file once from its start: Text() is the whole file, and
// Release(upTo) gives back the memory of the pages before upTo, so what is
// resident stays a window behind the reader instead of growing to the
// file's size. Reading a released page again reads it from the file anew.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvita {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // 0 or an errno value. An empty file maps as an empty text.
    int Open(const std::string& path);
    std::string_view Text() const { return {static_cast<const char*>(data_), size_}; }
    void Release(std::size_t upTo);

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
};

} // namespace orvita

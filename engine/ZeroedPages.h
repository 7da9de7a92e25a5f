#pragma once

// Zero-filled memory straight from the system: an anonymous private mapping
// reads as zeros and takes memory only for the pages that are written, so a
// table sized for the largest case costs little while it is sparsely used.

#include <cstddef>

namespace orvita {

class ZeroedPages {
public:
    ZeroedPages() = default;
    // Maps `bytes` zero bytes; throws std::bad_alloc when the system refuses.
    explicit ZeroedPages(std::size_t bytes);
    ~ZeroedPages();
    ZeroedPages(ZeroedPages&& other) noexcept;
    ZeroedPages& operator=(ZeroedPages&& other) noexcept;
    ZeroedPages(const ZeroedPages&) = delete;
    ZeroedPages& operator=(const ZeroedPages&) = delete;

    unsigned char* Bytes() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    // Gives the memory back; the object is then empty.
    void Release();

private:
    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace orvita

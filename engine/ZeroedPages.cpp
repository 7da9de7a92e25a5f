/*
 * Owns one anonymous mapping as a move-only object, so that exactly one holder unmaps it.
 */
#include "engine/ZeroedPages.h"

#include <new>
#include <utility>

#include <sys/mman.h>

namespace orvita {

ZeroedPages::ZeroedPages(std::size_t bytes) {
    void* raw = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as null. A length of 0 is refused as well and ends
    // in the exception.
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    bytes_ = static_cast<unsigned char*>(raw);
    size_ = bytes;
}

ZeroedPages::~ZeroedPages() { Release(); }

ZeroedPages::ZeroedPages(ZeroedPages&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedPages& ZeroedPages::operator=(ZeroedPages&& other) noexcept {
    // Moving onto itself would otherwise unmap the very pages to be kept.
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ZeroedPages::Release() {
    if (bytes_)
        ::munmap(bytes_, size_);
    // Cleared so that a second Release, or the destructor after it, does nothing.
    bytes_ = nullptr;
    size_ = 0;
}

} // namespace orvita

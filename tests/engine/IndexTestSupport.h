#pragma once

// Helpers for the index tests: a scratch directory, file bytes, and an
// independent reader of NDX files that checks the tree's shape and returns
// its entries in key order.

#include <cstdint>
#include <string>
#include <vector>

namespace orvita::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; } // with a closing "/"
private:
    std::string path_;
};

std::vector<unsigned char> ReadBytes(const std::string& file);
void WriteBytes(const std::string& file, const std::vector<unsigned char>& bytes);

struct NdxEntry {
    std::int32_t record = 0;
    std::string key;
};

struct NdxCheck {
    bool sound = false;
    std::string fault;            // what is wrong when not sound
    std::vector<NdxEntry> leaves; // leaf entries from left to right
    int depth = 0;
};

// Reads the whole file on its own terms: every page reached once, counts
// within the page, leaves at one depth, keys ascending (a-z folded, numeric
// keys by value), every interior key equal to the largest key below it.
NdxCheck CheckNdx(const std::string& file);

// The record numbers of a walk, for readable comparisons.
std::vector<std::int32_t> Records(const std::vector<NdxEntry>& entries);

} // namespace orvita::test

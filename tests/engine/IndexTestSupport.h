#pragma once

// Helpers for the index tests: a minimal table writer and an independent
// reader of NDX files that checks the tree's shape and returns its entries in
// key order. Directories and file bytes come from
// tests/support/TemporaryDirectory.h.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

namespace orvita::test {

struct NdxEntry {
    std::int32_t record = 0;
    std::string key;
};

// A minimal dBASE III table written straight to disk (no memo), so index tests
// need nothing else of the engine to set one up. Records are given field by
// field; each value is padded or cut to its field.
struct TestField {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};
void WriteTable(const std::string& baseName, const std::vector<TestField>& fields,
                const std::vector<std::vector<std::string>>& records);

// The record numbers of a walk, for readable comparisons.
std::vector<std::int32_t> Records(const std::vector<NdxEntry>& entries);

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

// The entry order as the insert rule gives it: after every smaller key, then
// after the byte-identical keys standing first among the equal ones.
class OrderModel {
public:
    OrderModel(char type, int keyStored) : type_(type), keyStored_(keyStored) {}

    std::string Prepare(const std::string& text) const {
        if (type_ == 'N') {
            double v = 0;
            try {
                v = std::stod(text);
            } catch (...) {
            }
            std::string k(8, '\0');
            std::memcpy(k.data(), &v, 8);
            return k;
        }
        std::string k = text.substr(0, static_cast<std::size_t>(keyStored_));
        k.resize(static_cast<std::size_t>(keyStored_), ' ');
        return k;
    }
    int Compare(const std::string& a, const std::string& b) const {
        if (type_ == 'N') {
            double x, y;
            std::memcpy(&x, a.data(), 8);
            std::memcpy(&y, b.data(), 8);
            return x < y ? -1 : x > y;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            unsigned char p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[i]);
            if (p >= 'a' && p <= 'z')
                p = static_cast<unsigned char>(p - 32);
            if (q >= 'a' && q <= 'z')
                q = static_cast<unsigned char>(q - 32);
            if (p != q)
                return p < q ? -1 : 1;
        }
        return 0;
    }
    void Insert(const std::string& text, std::int32_t record) {
        const std::string key = Prepare(text);
        std::size_t pos = 0;
        while (pos < entries_.size() && Compare(entries_[pos].key, key) < 0)
            ++pos;
        while (pos < entries_.size() && Identical(entries_[pos].key, key))
            ++pos;
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos), test::NdxEntry{record, key});
    }
    void Remove(std::int32_t record) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->record == record) {
                entries_.erase(it);
                return;
            }
    }
    bool Identical(const std::string& a, const std::string& b) const {
        if (type_ != 'N')
            return a == b;
        double x, y;
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        return x == y;
    }
    std::vector<std::int32_t> Order() const { return test::Records(entries_); }
    // The record after `record` in key order, 0 when it is the last.
    std::int32_t After(std::int32_t record) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].record == record)
                return i + 1 < entries_.size() ? entries_[i + 1].record : 0;
        return -1;
    }

private:
    char type_;
    int keyStored_;
    std::vector<test::NdxEntry> entries_;
};

} // namespace orvita::test

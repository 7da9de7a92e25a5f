#pragma once

// One open dBASE III index file (".NDX") with its cursor. The table owns up to
// sixteen of these; the first one controls the order, and the table's cursor
// moves and record writes go through it.
//
// Layout (pages of 512 bytes, page p at 512 * p, integers little-endian) is
// written down in NdxFormat.h.

#include "engine/BufferedFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class DbfIndex {
public:
    DbfIndex() = default;
    ~DbfIndex();
    DbfIndex(const DbfIndex&) = delete;
    DbfIndex& operator=(const DbfIndex&) = delete;

    // Creates fileBase + ".NDX" empty for the given key (header page 0 and an
    // empty root leaf page 1) and leaves it open. keyType: 'N'/'D' numeric
    // (key length 8), anything else character. False when the file cannot be
    // written.
    bool Create(const std::string& fileBase, const std::string& expression, char keyType,
                int keyLength);

    // Opens fileBase + ".NDX"; false when it is missing or its header is not
    // a usable index header.
    bool Open(const std::string& fileBase);

    // Closes the file and releases the object's buffers.
    void CloseIndex();

    // Record number of the first entry whose key equals key, 0 when there is
    // none; the cursor is left on the first entry not smaller than key.
    std::int32_t IndexSeek(const std::string& key);

    // -3 first, -4 last, -1 next, -2 previous in key order; sets AtEnd at
    // either end. Returns the record number at the cursor.
    std::int32_t IndexSkip(int code);

    // Puts the cursor on the entry of that record.
    bool IndexFind(std::int32_t recordNo);

    // Keeps the index in step with a written record: recordNo equal to
    // passedRecordNo means an existing record was rewritten; a negative
    // passedRecordNo (while building) skips re-positioning the cursor.
    void IndexUpdate(const std::string& key, std::int32_t recordNo, std::int32_t passedRecordNo);

    const std::string& FileName() const { return fileName_; }
    const std::string& Expression() const { return expression_; }
    bool AtEnd() const { return atEnd_; }
    std::int32_t CurrentRecord() const { return currentRecord_; }
    const std::string& CurrentKey() const { return currentKey_; }
    bool IsNumeric() const;
    int KeyLength() const;

private:
    struct Level {
        std::uint32_t page = 0;
        std::int32_t position = 0; // entry followed or current, from 1
        std::int32_t count = 0;    // keys of a leaf, keys + 1 of an interior page
        bool interior = false;
    };

    std::string fileName_;
    std::array<unsigned char, 512> header_{};
    BufferedFile file_;
    std::vector<Level> path_;
    int level_ = 0;
    std::vector<unsigned char> pageBuffer_;
    std::string currentKey_;
    std::int32_t currentRecord_ = 0;
    std::string expression_;
    bool atEnd_ = false;
};

} // namespace orvita

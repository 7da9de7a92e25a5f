/*
 * Builds an empty table's bytes in memory and then puts them on disk in steps that can be undone.
 * buildImage checks the parallel lists and produces header and descriptors, so a bad list is
 * refused before anything is written. writeFile then fills temporary files, and CreateTable
 * renames them, the memo file before the data file, because a table counts as existing once its
 * data file has its name. The early checks look for names in any letter case; the renames catch a
 * name taken after those checks.
 */
#include "engine/CreateTable.h"
#include "util/Texts.h"

#include "engine/BufferedFile.h"
#include "engine/DbfFormat.h"
#include "engine/EngineErrors.h"
#include "engine/FileCommit.h"
#include "engine/LittleEndian.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "util/Dates.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orvita {

namespace le = little_endian;

namespace {

using Block = std::vector<unsigned char>;

struct FieldShape {
    char type = 0;
    int length = 0;
    int decimals = 0;
};

// The first character decides; "A" takes the decimal length behind it.
bool decodeTypeCode(const std::string& code, FieldShape& shape) {
    if (code.empty())
        return false;
    switch (code[0]) {
    case 'A': {
        // One to three digits must follow the A, so n stays at or below 999 and cannot overflow;
        // "A0025" is refused.
        if (code.size() < 2 || code.size() > 4)
            return false;
        int n = 0;
        for (std::size_t i = 1; i < code.size(); ++i) {
            if (code[i] < '0' || code[i] > '9')
                return false;
            // "A25" gives 0 * 10 + 2 = 2, then 2 * 10 + 5 = 25.
            n = n * 10 + (code[i] - '0');
        }
        if (n < 1 || n > 255)
            return false;
        shape = {'C', n, 0};
        return true;
    }
    case 'N': shape = {'N', 10, 0}; return true;
    case 'S': shape = {'N', 2, 0}; return true;
    case '$': shape = {'N', 8, 2}; return true;
    case 'D': shape = {'D', 8, 0}; return true;
    case 'M': shape = {'M', 10, 0}; return true;
    default: return false;
    }
}

struct TableImage {
    Block header;                   // the 32 header bytes
    std::vector<Block> descriptors; // 32 bytes each
    bool hasMemo = false;
};

// Builds header and descriptors; false with `problem` set when the list
// would give a table our reader refuses.
bool buildImage(const std::vector<std::string>& names, const std::vector<std::string>& codes, TableImage& image,
                std::string& problem) {
    if (names.size() != codes.size()) {
        problem = "Feldnamen und Feldtypen passen nicht zusammen";
        return false;
    }
    if (names.empty()) {
        problem = "Die Tabelle hat keine Felder";
        return false;
    }
    // Three fields give 32 + 96 + 1 = 129 bytes. The header stores this length in 16 bits, which
    // allows 2046 fields (65505 bytes) and refuses 2047 (65537).
    const std::size_t headerLength = dbf::HeaderSize + dbf::DescriptorSize * names.size() + 1;
    if (headerLength > 0xFFFF) {
        problem = "Zu viele Felder";
        return false;
    }
    // The deletion flag takes the first byte: the codes A20, D and M give 1 + 20 + 8 + 10 = 39.
    std::size_t recordLength = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = UpperAscii(names[i]);
        FieldShape shape;
        // A zero byte inside the name would end it early when read back. The limit of 10 leaves
        // the eleventh name byte zero as terminator.
        if (name.empty() || name.size() > dbf::FieldNameMaxLength || name.find('\0') != std::string::npos) {
            problem = "Ung\xFCltiger Feldname \"" + names[i] + "\"";
            return false;
        }
        if (!decodeTypeCode(codes[i], shape)) {
            problem = "Ung\xFCltiger Feldtyp \"" + codes[i] + "\" f\xFCr Feld " + name;
            return false;
        }
        Block d(dbf::DescriptorSize, 0);
        std::memcpy(d.data() + dbf::FieldNameOffset, name.data(), name.size());
        d[dbf::FieldTypeOffset] = static_cast<unsigned char>(shape.type);
        d[dbf::FieldLengthOffset] = static_cast<unsigned char>(shape.length);
        d[dbf::FieldDecimalsOffset] = static_cast<unsigned char>(shape.decimals);
        image.descriptors.push_back(std::move(d));
        recordLength += static_cast<std::size_t>(shape.length);
        image.hasMemo = image.hasMemo || shape.type == 'M';
    }
    if (recordLength > 0xFFFF) {
        problem = "Die Datens\xE4tze w\xE4ren zu lang";
        return false;
    }
    image.header.assign(dbf::HeaderSize, 0);
    image.header[dbf::VersionOffset] = image.hasMemo ? dbf::VersionWithMemo : dbf::VersionPlain;
    const CalendarDate today = DayNumberToDate(Today());
    image.header[dbf::UpdateYearOffset] = static_cast<unsigned char>(today.Year - dbf::UpdateYearBase);
    image.header[dbf::UpdateMonthOffset] = static_cast<unsigned char>(today.Month);
    image.header[dbf::UpdateDayOffset] = static_cast<unsigned char>(today.Day);
    le::WriteU16(image.header.data() + dbf::HeaderLengthOffset, static_cast<std::uint16_t>(headerLength));
    le::WriteU16(image.header.data() + dbf::RecordLengthOffset, static_cast<std::uint16_t>(recordLength));
    return true;
}

// Block 0 with the next free block 1, then the end-of-file byte.
Block emptyMemoImage() {
    Block memo(dbf::MemoBlockSize + 1, 0);
    // The next-free number is four bytes little-endian, so a 1 in its lowest byte and zeros above
    // make the value 1.
    memo[dbf::MemoNextFreeOffset] = 1;
    memo[dbf::MemoBlockSize] = dbf::MemoEnd;
    return memo;
}

// An interrupted creation may leave its memo file without a data file; it
// holds nothing and must not block the next attempt.
bool isEmptyMemoLeftover(const std::string& path) {
    // A failure to open or read gives false, so the caller refuses the file instead of replacing
    // it.
    BufferedFile f;
    f.Assign(path, 0);
    if (f.Reset(1) != 0)
        return false;
    const Block expected = emptyMemoImage();
    if (f.Size() != static_cast<std::int64_t>(expected.size()))
        return false;
    Block actual(expected.size(), 0);
    const auto t = f.ReadAt(0, actual.data(), static_cast<std::int64_t>(actual.size()));
    return t.status == 0 && actual == expected;
}

// Writes the parts back to back. On failure an incomplete file may remain, which the caller
// removes. Sync runs before any rename, so the final name never stands for data not yet handed to
// the disk.
bool writeFile(const std::string& path, const std::vector<const Block*>& parts) {
    BufferedFile f;
    f.Assign(path, 0);
    if (f.Rewrite(1) != 0)
        return false;
    std::int64_t at = 0;
    for (const Block* part : parts) {
        const auto t = f.WriteAt(at, part->data(), static_cast<std::int64_t>(part->size()));
        if (t.status != 0)
            return false;
        at += static_cast<std::int64_t>(part->size());
    }
    return f.Sync() == 0;
}

void reportExisting(const std::string& path) { ReportEngineMessage(path + "\r\nexistiert bereits!", "Warnung!"); }

void reportFailure(const std::string& path) {
    ReportEngineMessage(path + "\r\nkonnte nicht angelegt werden!", "Fehler!");
}

} // namespace

bool CreateTable(const std::string& baseName, const std::vector<std::string>& names,
                 const std::vector<std::string>& codes) {
    const std::string dataPath = baseName + ".DBF";
    const std::string memoPath = baseName + ".DBT";

    if (const std::string existing = FindNameIgnoringCase(dataPath); !existing.empty()) {
        reportExisting(existing);
        return false;
    }
    TableImage image;
    std::string problem;
    if (!buildImage(names, codes, image, problem)) {
        ReportEngineMessage(dataPath + "\r\n" + problem, "Fehler!");
        return false;
    }
    bool replaceMemoLeftover = false;
    if (image.hasMemo) {
        if (const std::string existing = FindNameIgnoringCase(memoPath); !existing.empty()) {
            // The replacement removes exactly memoPath, so an empty leftover whose name differs in
            // letter case is refused as well.
            if (existing != memoPath || !isEmptyMemoLeftover(existing)) {
                reportExisting(existing);
                return false;
            }
            // Only noted here: the leftover is removed once both temporary files are complete, so
            // an earlier failure leaves it in place.
            replaceMemoLeftover = true;
        }
    }

    const std::string dataTemp = TemporaryNameFor(dataPath);
    const std::string memoTemp = TemporaryNameFor(memoPath);
    bool memoPlaced = false;
    // Cleans up from whatever stage was reached. It captures by reference and so sees the value
    // memoPlaced has at the time of the call; it returns false so that callers can return its
    // result directly.
    auto fail = [&]() {
        RemoveFile(dataTemp);
        RemoveFile(memoTemp);
        if (memoPlaced)
            RemoveFile(memoPath);
        reportFailure(dataPath);
        return false;
    };

    if (image.hasMemo) {
        const Block memo = emptyMemoImage();
        if (!writeFile(memoTemp, {&memo}))
            return fail();
    }
    // With no records the end-of-file byte follows the header terminator directly; a table of one
    // field is 32 + 32 + 1 + 1 = 66 bytes.
    const Block terminator{dbf::HeaderTerminator, dbf::EndOfFile};
    std::vector<const Block*> parts{&image.header};
    for (const Block& d : image.descriptors)
        parts.push_back(&d);
    parts.push_back(&terminator);
    if (!writeFile(dataTemp, parts))
        return fail();

    if (image.hasMemo) {
        if (replaceMemoLeftover && RemoveFile(memoPath) != 0)
            return fail();
        if (RenameNoReplace(memoTemp, memoPath) != 0)
            return fail();
        // Set only after the rename worked, so the cleanup never deletes a memo file that this
        // call did not put there.
        memoPlaced = true;
    }
    if (const int status = RenameNoReplace(dataTemp, dataPath); status != 0) {
        if (status == EEXIST) {
            // Someone created it meanwhile: theirs stays, ours goes.
            RemoveFile(dataTemp);
            RemoveFile(memoTemp);
            if (memoPlaced)
                RemoveFile(memoPath);
            reportExisting(dataPath);
            return false;
        }
        return fail();
    }
    SyncDirectoryOf(dataPath);
    return true;
}

} // namespace orvita

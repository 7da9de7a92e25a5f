/*
 * Checks a table's data file and memo file without writing to them and collects a German text for
 * each fault found. CheckTableFiles reads the header layout first, then opens the memo file if the
 * layout has one, then goes through the records and follows their memo references. One MemoFile is
 * handed along: checkMemoFile fills in its size and next free block, and checkMemoReference
 * measures each reference against them, so the first must run before the second. Only a fault that
 * leaves nothing to go on with ends the check early.
 */
#include "engine/TableCheck.h"

#include "engine/BufferedFile.h"
#include "engine/DbfLayout.h"
#include "engine/LittleEndian.h"
#include "engine/MemoScan.h"
#include "engine/TableFileNames.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"

#include <cerrno>

namespace orvita {

namespace le = little_endian;

namespace {
constexpr std::int64_t BlockSize = static_cast<std::int64_t>(dbf::MemoBlockSize);

std::string trimmed(const unsigned char* bytes, std::size_t length) {
    std::string text(reinterpret_cast<const char*>(bytes), length);
    // An all-blank field has to be caught here, because substr() throws when it is given npos as
    // its start.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // Both positions are inclusive, hence the + 1: in "  12 " they are 2 and 3, which gives 2
    // characters.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The block number in a memo field as the table reads it; 0 for blank, "0"
// and anything not a number.
std::int64_t memoBlock(const std::string& text) { return TextNumber(text); }

// The memo file as the record loop needs it. While open is false, references are not checked.
struct MemoFile {
    BufferedFile file;
    bool open = false;
    std::int64_t bytes = 0;
    std::int64_t declaredNext = 0;
};

void checkMemoFile(const std::string& name, MemoFile& memo, std::vector<std::string>& faults) {
    memo.file.Assign(name, 2048);
    if (const int status = memo.file.Reset(dbf::MemoBlockSize, FileAccess::ReadOnly); status != 0) {
        faults.push_back(name + (status == ENOENT
                                     ? ": Memodatei fehlt"
                                     : ": Memodatei kann nicht ge\366ffnet werden (" + SystemErrorText(status) + ")"));
        return;
    }
    // Set before the header is read, so references are still checked when the header is short. In
    // a file of under 512 bytes even block 1 then counts as outside.
    memo.open = true;
    memo.bytes = FileBytes(name);
    unsigned char header[dbf::MemoBlockSize] = {};
    if (memo.bytes < BlockSize || memo.file.ReadAt(0, header, 1).records < 1) {
        faults.push_back(name + ": Memodatei ist k\xFCrzer als ihr Kopfblock");
        return;
    }
    memo.declaredNext = le::ReadU32(header + dbf::MemoNextFreeOffset);
    if (memo.declaredNext < 1)
        faults.push_back(name + ": n\344chster freier Block ist 0 (der Kopfblock)");
}

// Expects block to be at least 1; the caller skips 0. It adds at most one fault per reference,
// since each test relies on the one before it.
void checkMemoReference(const std::string& where, std::int64_t block, MemoFile& memo,
                        std::vector<std::string>& faults) {
    // The failed opening has already been reported once and is not repeated for every record.
    if (!memo.open)
        return;
    // A block must start inside the file: with 1024 bytes, block 1 starts at 512 and passes, block
    // 2 starts at 1024 and does not.
    if (block * BlockSize >= memo.bytes) {
        faults.push_back(where + ": Memoblock " + NumberText(block) + " liegt au\337erhalb der Memodatei");
        return;
    }
    const MemoScan scan = ScanMemo(memo.file, block, memo.bytes, nullptr);
    if (!scan.terminated) {
        faults.push_back(where + ": Memo ab Block " + NumberText(block) + " hat kein Endezeichen");
        return;
    }
    // The first block after the memo, rounded up. A text of 510 bytes with both end marks gives
    // (511 + 1 + 511) / 512 = 1 block, one of 511 bytes gives 2. An end equal to the declared next
    // free block is correct.
    const std::int64_t end = block + (scan.length + (scan.secondEndMark ? 1 : 0) + BlockSize - 1) / BlockSize;
    if (end > memo.declaredNext)
        faults.push_back(where + ": Memo ab Block " + NumberText(block) +
                         " reicht \374ber den n\344chsten freien Block " + NumberText(memo.declaredNext) + " hinaus");
}
} // namespace

std::vector<std::string> CheckTableFiles(const std::string& baseName) {
    std::vector<std::string> faults;
    const std::string fileName = DataFileNameOf(baseName);
    BufferedFile data;
    data.Assign(fileName, 8192);
    DbfLayout layout;
    const std::string fault = ReadDbfLayout(data, fileName, layout);
    if (!fault.empty()) {
        faults.push_back(fault);
        return faults;
    }
    if (layout.headerRecordCount > static_cast<std::uint32_t>(layout.recordCount))
        faults.push_back(fileName + ": Kopf nennt " + NumberText(layout.headerRecordCount) +
                         " S\xE4tze, die Datei enth\xE4lt " + NumberText(layout.recordCount));

    MemoFile memo;
    if (layout.hasMemo)
        checkMemoFile(MemoFileNameOf(baseName), memo, faults);

    // Reopened with record size 1, so that ReadAt below takes byte offsets and its record count is
    // a count of bytes.
    if (const int status = data.Reset(1, FileAccess::ReadOnly); status != 0) {
        faults.push_back(fileName + " kann nicht ge\366ffnet werden (" + SystemErrorText(status) + ")");
        return faults;
    }
    std::vector<unsigned char> record(layout.recordLength);
    for (std::int32_t n = 1; n <= layout.recordCount; ++n) {
        // Records count from 1 and follow the header: with a header of 161 bytes and records of
        // 100, record 3 starts at 361. The cast keeps the product in 64 bits.
        const std::int64_t offset = layout.headerLength + static_cast<std::int64_t>(n - 1) * layout.recordLength;
        // A short read ends the loop; the faults collected up to here are still returned.
        if (data.ReadAt(offset, record.data(), layout.recordLength).records < layout.recordLength) {
            faults.push_back(fileName + ": Satz " + NumberText(n) + " kann nicht gelesen werden");
            break;
        }
        const std::string where = fileName + ", Satz " + NumberText(n);
        const unsigned char flag = record[dbf::DeletionFlagOffset];
        if (flag != dbf::LiveFlag && flag != dbf::DeletedFlag)
            faults.push_back(where + ": ung\xFCltiges L\xF6schkennzeichen");
        if (!layout.hasMemo)
            continue;
        for (const DbfField& field : layout.fields) {
            if (field.type != dbf::TypeMemo)
                continue;
            const std::int64_t block = memoBlock(trimmed(record.data() + field.offset, field.length));
            if (block > 0)
                checkMemoReference(where + ", Feld " + field.name, block, memo, faults);
        }
    }
    return faults;
}

} // namespace orvita

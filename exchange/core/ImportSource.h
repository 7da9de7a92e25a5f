#pragma once

// A table of another dBASE program, read for the address import only (never
// written). dBASE III is read as the engine reads it; the variants other
// programs write are read where their records keep the dBASE III layout and
// add only what is known:
//
//   version  what                         memo file
//   0x03     dBASE III, FoxBASE+, dBASE IV  -
//   0x04     dBASE IV/V without memo        -
//   0x83     dBASE III with memo            .DBT, 512-byte blocks, text to 0x1A
//   0x8B     dBASE IV with memo             .DBT, block size in its header;
//                                           a memo is FF FF 08 00, its length
//                                           (4 bytes, the 8 included), the text
//   0xF5     FoxPro 2 with memo             .FPT (below)
//   0x30     Visual FoxPro (also 0x31, 0x32) .FPT; 263 bytes after the fields
//
// .FPT memo file: bytes 6-7 the block size (big-endian); a memo starts at
// block * size with its type (4 bytes, 1 text) and length (4 bytes, both
// big-endian), then the text. A memo field holds the block number as decimal
// text, in Visual FoxPro as 4 binary bytes (little-endian).
//
// The field descriptors end at the byte 0x0D (the header may go on, as
// Visual FoxPro's does). Field types beyond C N D M read as text: L as its
// letter, F like N, I (4 bytes) and Y (8 bytes, ten-thousandths) as numbers,
// T as YYYYMMDD HH:MM:SS, V like C; binary fields (B, G, P, W, Q, the system
// field _NullFlags) as "". Field names keep their letter case and match
// without regard to it.
//
// Byte 29 of the header names the code page the texts are in; Code() says
// which, and SourceTextToWin1252 converts from it.
//
// Refused with the reason: a version other than these, a header or record
// length that does not fit the fields or the file, a field of length 0, a
// record count the file does not hold (a table cut short). A
// memo file is opened only when a memo is read, so a table whose memo file is
// missing imports as long as no memo field is mapped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

// The code page a table's texts are in, as byte 29 names it.
struct SourceCodePage {
    unsigned char mark = 0; // byte 29
    std::string converter;  // the name the system's converter knows; "" for Windows-1252 or no mark
    bool dos850 = false;    // code page 850, converted by the program's own table
    std::string name;       // German, for the report: "DOS 850", "Windows 1252", ...
};

SourceCodePage CodePageOfMark(unsigned char mark);
// Code page 850 as the "ASCII" option asks for it.
SourceCodePage Dos850CodePage();

// A source text in Windows-1252: from 850 by the program's own table, from
// other code pages through the system's converter (a character Windows-1252
// lacks as its nearest form), Windows-1252 and unmarked texts as they are.
std::string SourceTextToWin1252(std::string_view text, const SourceCodePage& codePage);

class ImportSource {
public:
    struct Field {
        std::string name; // as the file has it
        char type = 'C';
        int offset = 0; // in the record, after the deletion flag
        int length = 0;
        int decimals = 0;
    };

    // The table at path (".DBF" in any letter case may end it; the files may
    // be named in any letter case). nullptr with the reason (Windows-1252,
    // naming the file) when it cannot be read.
    static std::unique_ptr<ImportSource> Open(const std::string& path, std::string& fault);
    ~ImportSource();
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const Field& FieldAt(int n) const { return fields_[static_cast<std::size_t>(n - 1)]; } // 1..FieldCount
    // The number of the field of that name in any letter case; 0 for none.
    int FieldNumber(std::string_view name) const;
    std::int32_t RecordCount() const { return recordCount_; }
    const SourceCodePage& Code() const { return codePage_; }
    // "dBASE III", "Visual FoxPro", ... for the report.
    const std::string& FormatName() const { return formatName_; }
    bool HasMemoFields() const;
    // Whether memos can be read (the memo file is there and sound); false with the reason in Fault().
    bool CanReadMemos();

    // The live records in file order: false at the end, or when a record
    // cannot be read (Fault() says why).
    bool First();
    bool Next();
    std::int32_t RecordNo() const { return recordNo_; }

    // A field of the current record as text, blanks (and zero bytes) removed
    // at both ends, in the table's code page; a memo field gives its memo.
    std::string FieldText(int n);
    // Why reading stopped or a memo could not be read; "" when nothing went wrong.
    const std::string& Fault() const { return fault_; }

private:
    ImportSource() = default;
    bool readRecord(std::int32_t recordNo);
    std::string memoText(const Field& field);
    bool openMemoFile();

    std::string baseName_;
    std::string fileName_;
    int fd_ = -1;
    int memoFd_ = -1;
    bool memoTried_ = false;
    unsigned char version_ = 0;
    std::string formatName_;
    std::int64_t fileSize_ = 0;
    std::int64_t memoSize_ = 0;
    std::uint32_t memoBlockSize_ = 512;
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t recordNo_ = 0;
    std::vector<Field> fields_;
    std::vector<unsigned char> record_;
    SourceCodePage codePage_;
    std::string fault_;
};

} // namespace orvita

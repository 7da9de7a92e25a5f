/*
 * Reads foreign dBASE and FoxPro tables record by record and gives their fields as text. Open
 * checks the header, the field layout and the file size before it hands out a source, so the
 * readers can rely on the offsets it stored. First and Next load one undeleted record at a time
 * into a shared buffer, and FieldText decodes from that buffer, so its results belong to the
 * record loaded last. Memo fields lead on to a second file, opened on first need and read by the
 * rules of the table's version byte. Text comes back in the table's own code page;
 * SourceTextToWin1252 is the separate step that converts it.
 */
#include "exchange/core/ImportSource.h"

#include "exchange/core/SystemCharset.h"

#include "engine/DbfFormat.h"
#include "engine/LittleEndian.h"
#include "platform/Charset.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/NearestText.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"
#include "util/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace le = little_endian;

namespace {

constexpr std::size_t CodePageOffset = 29;
// Visual FoxPro keeps the path of its database container after the field descriptors.
constexpr int BacklinkSize = 263;
// dBASE IV memo file: the block size in the header, the mark that opens a memo.
constexpr std::size_t Dbase4BlockSizeOffset = 20;
constexpr unsigned char Dbase4MemoMark[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::size_t Dbase4MemoHeader = 8;
// FoxPro memo file: the block size (big-endian) and each memo's header.
constexpr std::size_t FoxBlockSizeOffset = 6;
constexpr std::size_t FoxMemoHeader = 8;

// Selects the extension of the memo file, where its block size is found and how a memo's end is
// recognised.
enum class MemoKind { None, Dbase3, Dbase4, Fox };

struct Variant {
    unsigned char version;
    const char* name;
    MemoKind memo;
    bool backlink;   // 263 bytes after the descriptors
    bool binaryMemo; // memo fields hold 4 binary bytes
};

// The version byte decides the format, and a byte not listed makes Open refuse the table. A new
// entry needs the right memo kind and flags, since openMemoFile and memoText look them up here
// again.
constexpr Variant Variants[] = {
    {0x03, "dBASE III", MemoKind::None, false, false},
    {0x04, "dBASE IV", MemoKind::None, false, false},
    {0x83, "dBASE III mit Memo", MemoKind::Dbase3, false, false},
    {0x8B, "dBASE IV mit Memo", MemoKind::Dbase4, false, false},
    {0xF5, "FoxPro mit Memo", MemoKind::Fox, false, false},
    {0x30, "Visual FoxPro", MemoKind::Fox, true, true},
    {0x31, "Visual FoxPro", MemoKind::Fox, true, true},
    {0x32, "Visual FoxPro", MemoKind::Fox, true, true},
};

const Variant* variantOf(unsigned char version) {
    for (const Variant& v : Variants)
        if (v.version == version)
            return &v;
    return nullptr;
}

std::string hexByte(unsigned char b) {
    char out[8];
    std::snprintf(out, sizeof out, "0x%02X", b);
    return out;
}

// FoxPro memo files store their numbers high byte first, unlike the table itself, so the
// little-endian readers cannot serve for them.
std::uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Reads exactly size bytes at offset; false on a short read or an error.
bool readAt(int fd, std::int64_t offset, void* into, std::size_t size) {
    auto* to = static_cast<char*>(into);
    while (size > 0) {
        // pread takes the offset with each call, so nothing depends on the descriptor's file
        // position. A return of 0 is the end of the file and counts as failure: a caller gets all
        // its bytes or false.
        const ssize_t n = ::pread(fd, to, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string trimmedField(std::string_view text) {
    // Zero bytes count as blanks because some writers pad fields with them. Inner blanks stay.
    const auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + NumberText(n); }

// A Julian day number (as Visual FoxPro's T fields keep it) as YYYYMMDD.
std::string julianDate(std::int64_t jd) {
    // Fliegel and Van Flandern's conversion to the Gregorian calendar.
    std::int64_t l = jd + 68569;
    // All divisions cut off the remainder, and the steps depend on that and on their order. Day
    // 2451545 gives l = 2520114, n = 68, l = 36465, i = 99, l = 337 and j = 11; that makes day 1,
    // month 1 and year 1900 + 99 + 1, so the result is "20000101".
    const std::int64_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t j = 80 * l / 2447;
    const std::int64_t day = l - 2447 * j / 80;
    l = j / 11;
    const std::int64_t month = j + 2 - 12 * l;
    const std::int64_t year = 100 * (n - 49) + i + l;
    std::string y = NumberText(static_cast<std::int32_t>(year));
    // Padded to four digits so that the text keeps its fixed YYYYMMDD columns for early years too.
    if (y.size() < 4)
        y.insert(0, 4 - y.size(), '0');
    return y + twoDigits(static_cast<int>(month)) + twoDigits(static_cast<int>(day));
}

// An empty converter means that the system's converter is not used: DOS 850 has its own path, and
// Windows 1252 needs no conversion.
struct CodePageEntry {
    unsigned char mark;
    const char* converter;
    const char* name;
};

// Byte 29 as dBASE, FoxPro and the GIS tools write it.
constexpr CodePageEntry CodePages[] = {
    {0x01, "CP437", "DOS 437"},
    {0x02, "", "DOS 850"},
    {0x03, "", "Windows 1252"},
    {0x04, "MACINTOSH", "Macintosh"},
    {0x08, "CP865", "DOS 865"},
    {0x09, "CP437", "DOS 437"},
    {0x0A, "", "DOS 850"},
    {0x0B, "CP437", "DOS 437"},
    {0x0D, "CP437", "DOS 437"},
    {0x0E, "", "DOS 850"},
    {0x0F, "CP437", "DOS 437"},
    {0x10, "", "DOS 850"},
    {0x11, "CP437", "DOS 437"},
    {0x12, "", "DOS 850"},
    {0x13, "CP932", "Windows 932"},
    {0x14, "", "DOS 850"},
    {0x15, "CP437", "DOS 437"},
    {0x16, "", "DOS 850"},
    {0x17, "CP865", "DOS 865"},
    {0x18, "CP437", "DOS 437"},
    {0x19, "CP437", "DOS 437"},
    {0x1A, "", "DOS 850"},
    {0x1B, "CP437", "DOS 437"},
    {0x1C, "CP863", "DOS 863"},
    {0x1D, "", "DOS 850"},
    {0x1F, "CP852", "DOS 852"},
    {0x22, "CP852", "DOS 852"},
    {0x23, "CP852", "DOS 852"},
    {0x24, "CP860", "DOS 860"},
    {0x25, "", "DOS 850"},
    {0x26, "CP866", "DOS 866"},
    {0x37, "", "DOS 850"},
    {0x40, "CP852", "DOS 852"},
    {0x4D, "CP936", "Windows 936"},
    {0x4E, "CP949", "Windows 949"},
    {0x4F, "CP950", "Windows 950"},
    {0x50, "CP874", "Windows 874"},
    {0x57, "", "Windows 1252"},
    {0x58, "", "Windows 1252"},
    {0x59, "", "Windows 1252"},
    {0x64, "CP852", "DOS 852"},
    {0x65, "CP866", "DOS 866"},
    {0x66, "CP865", "DOS 865"},
    {0x67, "CP861", "DOS 861"},
    {0x6A, "CP737", "DOS 737"},
    {0x6B, "CP857", "DOS 857"},
    {0x78, "CP950", "Windows 950"},
    {0x79, "CP949", "Windows 949"},
    {0x7A, "CP936", "Windows 936"},
    {0x7B, "CP932", "Windows 932"},
    {0x7C, "CP874", "Windows 874"},
    {0x7D, "CP1255", "Windows 1255"},
    {0x7E, "CP1256", "Windows 1256"},
    {0x96, "MAC-CYRILLIC", "Macintosh kyrillisch"},
    {0x97, "MAC-CENTRALEUROPE", "Macintosh mitteleurop\xE4isch"},
    {0x98, "MACGREEK", "Macintosh griechisch"},
    {0xC8, "CP1250", "Windows 1250"},
    {0xC9, "CP1251", "Windows 1251"},
    {0xCA, "CP1254", "Windows 1254"},
    {0xCB, "CP1253", "Windows 1253"},
    {0xCC, "CP1257", "Windows 1257"},
};

} // namespace

SourceCodePage CodePageOfMark(unsigned char mark) {
    SourceCodePage page;
    page.mark = mark;
    // The fallback for a mark that is zero or not in the table. It leaves the converter empty, so
    // the text passes as Windows 1252, and the name says that this was assumed.
    page.name = mark == 0 ? "ohne Angabe (Windows 1252)" : "unbekannt (" + hexByte(mark) + ", Windows 1252)";
    for (const CodePageEntry& entry : CodePages)
        if (entry.mark == mark) {
            page.converter = entry.converter;
            page.name = entry.name;
            // The name works as a key here, not just as display text: an entry spelled differently
            // from "DOS 850" would no longer be converted by OemToAnsi.
            page.dos850 = page.name == "DOS 850";
        }
    return page;
}

SourceCodePage Dos850CodePage() { return CodePageOfMark(0x02); }

std::string SourceTextToWin1252(std::string_view text, const SourceCodePage& codePage) {
    if (codePage.dos850)
        return OemToAnsi(text);
    // Pure ASCII reads the same in the target, so the system's converter is spared for such
    // values.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string utf8;
    bool broken = false;
    // A converter that fails also ends here: the bytes are returned unconverted rather than losing
    // the value.
    if (codePage.converter.empty() || ascii || !SystemCharsetToUtf8(text, codePage.converter, utf8, broken))
        return std::string(text);
    // The way leads through UTF-8, and characters that Windows 1252 lacks are replaced by near
    // ones.
    return NearestWin1252(utf8).text;
}

// The memo descriptor is closed separately, as it exists only once a memo file was opened; -1
// marks one that is not open.
ImportSource::~ImportSource() {
    if (fd_ >= 0)
        ::close(fd_);
    if (memoFd_ >= 0)
        ::close(memoFd_);
}

// Returns a source only when all checks pass; otherwise null, with the reason in fault. The source
// owns its descriptor from the moment it is opened, so each early return closes the file by
// destroying the object.
std::unique_ptr<ImportSource> ImportSource::Open(const std::string& path, std::string& fault) {
    const bool endsWithDbf = path.size() >= 4 && UpperAscii(path.substr(path.size() - 4)) == ".DBF";
    std::unique_ptr<ImportSource> source(new ImportSource);
    // The name without its extension is kept because the memo file is looked up from it later. A
    // path without ".DBF" is taken as such a base name and gets the extension added.
    source->baseName_ = endsWithDbf ? path.substr(0, path.size() - 4) : path;
    const std::string found = FindNameIgnoringCase(source->baseName_ + ".DBF");
    source->fileName_ = found.empty() ? source->baseName_ + ".DBF" : found;
    const std::string& name = source->fileName_;
    int error = 0;
    source->fd_ = OpenRegularFile(name, O_RDONLY, error);
    if (source->fd_ < 0) {
        // Only read: CD-ROMs, write-protected sticks and others' shares serve too.
        fault = name + (error == NotARegularFile ? std::string(" ist keine gew\xF6hnliche Datei")
                                                 : " kann nicht ge\xF6"
                                                   "ffnet werden (" +
                                                       SystemErrorText(error) + ")");
        return nullptr;
    }
    struct stat info {};
    if (::fstat(source->fd_, &info) != 0) {
        fault = name + " kann nicht gelesen werden";
        return nullptr;
    }
    source->fileSize_ = info.st_size;
    unsigned char header[dbf::HeaderSize];
    // The size is compared first so that a file too short for a header is refused before it is
    // read.
    if (source->fileSize_ < static_cast<std::int64_t>(dbf::HeaderSize) ||
        !readAt(source->fd_, 0, header, sizeof header)) {
        fault = name + " ist keine dBase-Tabelle (zu kurz)";
        return nullptr;
    }
    source->version_ = header[dbf::VersionOffset];
    const Variant* variant = variantOf(source->version_);
    if (!variant) {
        fault = name + ": das Tabellenformat " + hexByte(source->version_) +
                " kann nicht gelesen werden (lesbar sind dBASE III und IV, FoxPro und Visual FoxPro)";
        return nullptr;
    }
    source->formatName_ = variant->name;
    source->codePage_ = CodePageOfMark(header[CodePageOffset]);
    source->headerLength_ = le::ReadU16(header + dbf::HeaderLengthOffset);
    source->recordLength_ = le::ReadU16(header + dbf::RecordLengthOffset);
    // The lower bound keeps the subtraction that sizes the descriptor buffer from wrapping round;
    // the upper bound keeps that buffer within what the file holds.
    if (source->headerLength_ < static_cast<int>(dbf::MinHeaderLength) || source->headerLength_ > source->fileSize_) {
        fault = name + ": die Kopfl\xE4nge " + NumberText(source->headerLength_) + " passt nicht zur Datei";
        return nullptr;
    }
    std::vector<unsigned char> descriptors(static_cast<std::size_t>(source->headerLength_) - dbf::DescriptorsOffset);
    if (!readAt(source->fd_, dbf::DescriptorsOffset, descriptors.data(), descriptors.size())) {
        fault = name + ": die Feldbeschreibungen sind unvollst\xE4ndig";
        return nullptr;
    }
    // Descriptors up to the terminator (or as many as the header holds).
    int offset = static_cast<int>(dbf::FirstFieldOffset);
    std::size_t at = 0;
    // Needs a whole descriptor before it looks at one, so a header without a terminator ends the
    // loop at the last complete entry and no read passes the buffer.
    for (; at + dbf::DescriptorSize <= descriptors.size() && descriptors[at] != dbf::HeaderTerminator;
         at += dbf::DescriptorSize) {
        const unsigned char* d = descriptors.data() + at;
        Field field;
        std::size_t length = 0;
        // A name that fills its whole space has no closing zero, hence the limit on the length.
        while (length < dbf::FieldNameSize && d[dbf::FieldNameOffset + length] != 0)
            ++length;
        field.name = trimmedField(std::string_view(reinterpret_cast<const char*>(d), length));
        field.type = static_cast<char>(UpperAscii(std::string(1, static_cast<char>(d[dbf::FieldTypeOffset])))[0]);
        field.length = d[dbf::FieldLengthOffset];
        field.decimals = d[dbf::FieldDecimalsOffset];
        // Clipper and FoxPro keep texts longer than 255 with the decimals as the high byte.
        if (field.type == 'C' && field.decimals > 0)
            field.length += 256 * field.decimals, field.decimals = 0;
        // A field without width cannot hold a value, so the table is refused here with the field's
        // number and name.
        if (field.length == 0) {
            fault = name + ": Feld " + NumberText(static_cast<std::int32_t>(source->fields_.size() + 1)) + " (" +
                    field.name + ") hat die L\xE4nge 0";
            return nullptr;
        }
        // Offsets count from the start of the record, whose first byte is the deletion flag. They
        // are sums of the lengths before them, so FieldText can index the buffer directly.
        field.offset = offset;
        offset += field.length;
        source->fields_.push_back(field);
    }
    // Without a terminator the start of the backlink area is unknown, so the length check below
    // applies only when one was found.
    const bool terminated = at < descriptors.size() && descriptors[at] == dbf::HeaderTerminator;
    // With two fields the 32-byte header, 64 bytes of descriptors, the terminator and the 263
    // bytes make 360, the least header length accepted.
    if (variant->backlink && terminated &&
        static_cast<std::size_t>(source->headerLength_) < dbf::DescriptorsOffset + at + 1 + BacklinkSize) {
        fault = name + ": der Kopf ist k\xFCrzer, als Visual FoxPro ihn schreibt";
        return nullptr;
    }
    // The lengths must add up to exactly what the header states. This proves that every field lies
    // inside the record buffer, and it also means that the division below cannot be by zero.
    if (offset != source->recordLength_) {
        fault = name + ": die Satzl\xE4nge " + NumberText(source->recordLength_) + " passt nicht zu den Feldern (" +
                NumberText(offset) + ")";
        return nullptr;
    }
    // Whole records only: a header of 97 bytes and records of 20 in a file of 258 leave 161 bytes,
    // which is room for 8, and the odd byte, often an end mark, does not matter.
    const std::int64_t room = (source->fileSize_ - source->headerLength_) / source->recordLength_;
    const std::int64_t promised = le::ReadU32(header + dbf::RecordCountOffset);
    if (promised > room) {
        // Nothing of a table cut short is taken over: what it holds is unsure.
        fault = name + ": der Kopf nennt " + NumberText(promised) + " Datens\xE4tze, die Datei enth\xE4lt nur " +
                NumberText(room);
        return nullptr;
    }
    // Record numbers are signed 32-bit values while the header's count is unsigned, so the count
    // is capped.
    source->recordCount_ = static_cast<std::int32_t>(std::min<std::int64_t>(promised, INT32_MAX));
    source->record_.resize(static_cast<std::size_t>(source->recordLength_));
    return source;
}

int ImportSource::FieldNumber(std::string_view name) const {
    // Case and trailing blanks of the wanted name are ignored. If two fields share a name the
    // first one wins; 0 means there is none.
    std::string wanted = UpperAscii(std::string(name));
    while (!wanted.empty() && wanted.back() == ' ')
        wanted.pop_back();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (UpperAscii(fields_[i].name) == wanted)
            return static_cast<int>(i + 1);
    return 0;
}

bool ImportSource::HasMemoFields() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.type == 'M'; });
}

bool ImportSource::readRecord(std::int32_t recordNo) {
    // Record numbers start at 1. The product is formed in 64 bits because large tables pass the
    // 32-bit range.
    const std::int64_t at =
        headerLength_ + static_cast<std::int64_t>(recordNo - 1) * static_cast<std::int64_t>(recordLength_);
    if (!readAt(fd_, at, record_.data(), record_.size())) {
        fault_ = fileName_ + ": Datensatz " + NumberText(recordNo) + " kann nicht gelesen werden";
        return false;
    }
    return true;
}

bool ImportSource::First() {
    // Position 0 lies before the first record, so Next begins at record 1, and calling First again
    // restarts the pass.
    recordNo_ = 0;
    return Next();
}

// Skips deleted records. False means either the end or a failed read; in the second case fault_
// names the record.
bool ImportSource::Next() {
    while (recordNo_ < recordCount_) {
        ++recordNo_;
        if (!readRecord(recordNo_)) {
            // Moving to the end makes later calls return false as well, so a caller's loop cannot
            // go on past a record that failed.
            recordNo_ = recordCount_;
            return false;
        }
        if (record_[dbf::DeletionFlagOffset] != dbf::DeletedFlag)
            return true;
    }
    return false;
}

std::string ImportSource::FieldText(int n) {
    // Numbers out of range, and calls before a record was loaded, give an empty text rather than
    // reading outside the buffer.
    if (n < 1 || n > FieldCount() || recordNo_ < 1)
        return {};
    const Field& field = FieldAt(n);
    const unsigned char* bytes = record_.data() + field.offset;
    const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(field.length));
    switch (field.type) {
    case 'M': return memoText(field);
    // The binary types are decoded only at their proper width, since the readers take a fixed
    // number of bytes whatever the descriptor says.
    case 'I': return field.length == 4 ? NumberText(static_cast<std::int32_t>(le::ReadU32(bytes))) : std::string();
    case 'Y': {
        if (field.length != 8)
            return {};
        // A currency value is a signed 64-bit count of ten-thousandths, stored low half first.
        const auto value = static_cast<std::int64_t>(static_cast<std::uint64_t>(le::ReadU32(bytes)) |
                                                     static_cast<std::uint64_t>(le::ReadU32(bytes + 4)) << 32);
        char out[40];
        // The sign is printed separately because the whole part loses it when it is zero: -5000
        // gives 0 and 5000, written as "-0.5000".
        std::snprintf(out, sizeof out, "%s%lld.%04lld", value < 0 ? "-" : "",
                      static_cast<long long>(std::llabs(value / 10000)),
                      static_cast<long long>(std::llabs(value % 10000)));
        return out;
    }
    case 'T': {
        if (field.length != 8)
            return {};
        // The first half is the day number, the second the milliseconds since midnight. 45296000
        // ms are 45296 seconds, which gives 12:34:56; fractions of a second are dropped.
        const std::uint32_t day = le::ReadU32(bytes);
        const std::uint32_t ms = le::ReadU32(bytes + 4);
        // Day 0 is an empty field and must not reach the calendar conversion, which would make a
        // date of it.
        if (day == 0)
            return {};
        const std::uint32_t seconds = ms / 1000;
        return julianDate(day) + " " + twoDigits(static_cast<int>(seconds / 3600 % 24)) + ":" +
               twoDigits(static_cast<int>(seconds / 60 % 60)) + ":" + twoDigits(static_cast<int>(seconds % 60));
    }
    case 'B':
        // dBASE's binary memo and Visual FoxPro's double share the letter; neither is a text.
    case 'G':
    case 'P':
    case 'W':
    case 'Q':
    case '0': return {};
    // The other types hold their value as characters, so numbers, dates and logical values come
    // out as written, without their padding.
    default: return trimmedField(raw);
    }
}

bool ImportSource::CanReadMemos() { return openMemoFile(); }

bool ImportSource::openMemoFile() {
    // Only the first call tries to open the file. Later ones repeat its outcome, so a missing memo
    // file costs one search and sets its message once, however many memos refer to it.
    if (memoTried_)
        return memoFd_ >= 0;
    memoTried_ = true;
    const Variant* variant = variantOf(version_);
    // Every kind but Fox looks for ".DBT". That includes tables whose version byte promises no
    // memo file but which still have a memo field.
    const char* extension = variant && variant->memo == MemoKind::Fox ? ".FPT" : ".DBT";
    const std::string found = FindNameIgnoringCase(baseName_ + extension);
    const std::string name = found.empty() ? baseName_ + extension : found;
    int error = 0;
    memoFd_ = OpenRegularFile(name, O_RDONLY, error);
    if (memoFd_ < 0) {
        fault_ = name + ": die Memodatei fehlt oder kann nicht ge\xF6"
                        "ffnet werden; Memos werden nicht \xFC"
                        "bernommen";
        return false;
    }
    struct stat info {};
    unsigned char header[32] = {};
    if (::fstat(memoFd_, &info) != 0 || !readAt(memoFd_, 0, header, sizeof header)) {
        fault_ = name + ": die Memodatei ist zu kurz; Memos werden nicht \xFC"
                        "bernommen";
        ::close(memoFd_);
        // Back to -1, as this value is what later calls and the destructor take for "not open".
        memoFd_ = -1;
        return false;
    }
    memoSize_ = info.st_size;
    if (variant && variant->memo == MemoKind::Fox) {
        memoBlockSize_ = static_cast<std::uint32_t>(header[FoxBlockSizeOffset]) << 8 | header[FoxBlockSizeOffset + 1];
    } else if (variant && variant->memo == MemoKind::Dbase4) {
        memoBlockSize_ = le::ReadU16(header + Dbase4BlockSizeOffset);
    }
    // Block numbers are multiplied by this size, so a zero would place every memo at the start of
    // the file.
    if (memoBlockSize_ == 0)
        memoBlockSize_ = static_cast<std::uint32_t>(dbf::MemoBlockSize);
    return true;
}

// Turns the block number in the record into a position in the memo file and reads the text by that
// file's rules. An empty result can mean no memo or a failed one; only failures leave a message in
// fault_.
std::string ImportSource::memoText(const Field& field) {
    const unsigned char* bytes = record_.data() + field.offset;
    const Variant* variant = variantOf(version_);
    std::int64_t block = 0;
    if (variant && variant->binaryMemo && field.length == 4) {
        block = le::ReadU32(bytes);
    } else {
        const std::string digits = trimmedField(
            std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(field.length)));
        // Blanks mean that the record has no memo. Anything but digits is treated alike, so a
        // damaged pointer does not lead to some other block.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        block = TextNumber(digits);
    }
    // The block is checked first, so a table whose memos are all empty never needs its memo file.
    // Block 0 holds the file's header and cannot be a memo.
    if (block <= 0 || !openMemoFile())
        return {};
    // With blocks of 64 bytes, block 5 starts at 320; a FoxPro text then begins at 328, after its
    // 8-byte header.
    const std::int64_t start = block * memoBlockSize_;
    if (start >= memoSize_) {
        fault_ = fileName_ + ": ein Memo liegt hinter dem Ende der Memodatei";
        return {};
    }
    // The rest of the file and the fixed limit both bound the read, so a wrong length in a memo's
    // header cannot ask for more memory than this.
    const std::size_t available = static_cast<std::size_t>(
        std::min<std::int64_t>(memoSize_ - start, static_cast<std::int64_t>(dbf::MemoReadLimit)));
    std::int64_t textStart = start;
    std::size_t length = available;
    // Until a memo header is recognised, the text is taken to run to an end mark, as in dBASE III.
    // A dBASE IV memo without the opening mark is read this way too.
    bool toEndMark = true;
    bool dbase4 = false;
    unsigned char head[8] = {};
    const MemoKind kind = variant ? variant->memo : MemoKind::Dbase3;
    // The check for 8 available bytes also keeps the subtractions below from going under zero.
    if ((kind == MemoKind::Fox || kind == MemoKind::Dbase4) && available >= sizeof head &&
        readAt(memoFd_, start, head, sizeof head)) {
        if (kind == MemoKind::Fox) {
            textStart = start + FoxMemoHeader;
            // FoxPro states the exact length of the text, so no end mark is searched for.
            length = std::min<std::size_t>(bigEndian32(head + 4), available - FoxMemoHeader);
            toEndMark = false;
        } else if (std::memcmp(head, Dbase4MemoMark, sizeof Dbase4MemoMark) == 0) {
            // Writers differ on whether the length counts the 8 bytes before the
            // text; read the longer, and end at a mark or the next memo's head.
            textStart = start + Dbase4MemoHeader;
            length = std::min<std::size_t>(le::ReadU32(head + 4), available - Dbase4MemoHeader);
            toEndMark = false;
            dbase4 = true;
        }
    }
    std::string text(length, '\0');
    if (length > 0 && !readAt(memoFd_, textStart, text.data(), length)) {
        fault_ = fileName_ + ": ein Memo kann nicht gelesen werden";
        return {};
    }
    if (dbase4) {
        const std::size_t next = text.find(std::string(reinterpret_cast<const char*>(Dbase4MemoMark), 4));
        const std::size_t mark = text.find_first_of("\x1A\x1F");
        // A search that finds nothing returns the largest possible value, so the minimum falls to
        // the text's own size when neither mark is present.
        text.resize(std::min({text.size(), next, mark}));
    }
    if (toEndMark) {
        // dBASE III: the text ends at its first 0x1A; a 0x00 before it belongs to the mark.
        const std::size_t end = text.find(static_cast<char>(dbf::MemoEnd));
        // In "ABC", 0x00, 0x1A the mark is at 4 and the byte before it is zero, so the text is cut
        // to 3. Without a mark, all that was read is kept.
        if (end != std::string::npos)
            text.resize(end > 0 && text[end - 1] == '\0' ? end - 1 : end);
    }
    // A memo never holds the bytes that end one here.
    std::replace(text.begin(), text.end(), static_cast<char>(dbf::MemoEnd), ' ');
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    // Trailing blanks and line ends go last, because the replacement above can itself leave blanks
    // at the end.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace orvita

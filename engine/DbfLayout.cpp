/*
 * Reads the fixed header and then the field descriptors in one block, testing each value before a
 * later step computes with it. The first fault ends the reading and travels back as text. The
 * outer function wraps this so that the file is closed and the field list settled on every
 * outcome.
 */
#include "engine/DbfLayout.h"

#include "engine/LittleEndian.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"

namespace orvita {

namespace le = little_endian;

namespace {
std::string number(std::int64_t value) { return NumberText(value); }

std::string readLayout(BufferedFile& file, const std::string& fileName, DbfLayout& layout) {
    // Opened with a unit of 1, so the transfer counts below compare directly with byte sizes.
    if (const int status = file.Reset(1, FileAccess::ReadOnly); status != 0)
        return fileName + (status == NotARegularFile
                               ? " ist keine gew\xF6hnliche Datei"
                               : " kann nicht ge\366ffnet werden (" + SystemErrorText(status) + ")");
    layout.fileSize = file.Size();
    BufferedFile::Transfer t = file.ReadAt(0, layout.header.data(), dbf::HeaderSize);
    // Defined even after a short read, because the caller has just zeroed the header.
    const unsigned char version = layout.header[dbf::VersionOffset];
    if (t.records < static_cast<std::int64_t>(dbf::HeaderSize) ||
        (version != dbf::VersionPlain && version != dbf::VersionWithMemo))
        return fileName + " keine dBase III Datei";
    layout.hasMemo = version == dbf::VersionWithMemo;
    layout.headerRecordCount = le::ReadU32(layout.header.data() + dbf::RecordCountOffset);
    layout.headerLength = le::ReadU16(layout.header.data() + dbf::HeaderLengthOffset);
    layout.recordLength = le::ReadU16(layout.header.data() + dbf::RecordLengthOffset);
    if (layout.headerLength < dbf::MinHeaderLength)
        return fileName + ": Kopfl\xE4nge " + number(layout.headerLength) + " ist zu klein (mindestens 33)";
    if (layout.headerLength > layout.fileSize)
        return fileName + ": Kopfl\xE4nge " + number(layout.headerLength) + " ist gr\xF6\337er als die Datei";

    // Whole descriptors only: with the 32-byte descriptors of dBase III, a header length of 97
    // gives (97 - 33) / 32 = 2, and so does 100.
    const std::size_t fieldCount = (layout.headerLength - dbf::MinHeaderLength) / dbf::DescriptorSize;
    std::vector<unsigned char> descriptors(fieldCount * dbf::DescriptorSize);
    if (fieldCount > 0) {
        t = file.ReadAt(dbf::DescriptorsOffset, descriptors.data(), static_cast<std::int64_t>(descriptors.size()));
        if (t.records < static_cast<std::int64_t>(descriptors.size()))
            return fileName + ": Feldbeschreibungen unvollst\xE4ndig";
    }
    // Runs past the deletion flag and then each field: lengths 10 and 5 give offsets 1 and 11 and
    // end at 16. The check against recordLength after every field keeps the cast to 16 bits
    // lossless.
    std::uint32_t offset = dbf::FirstFieldOffset;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const DbfField field =
            DbfField::FromDescriptor(descriptors.data() + i * dbf::DescriptorSize, static_cast<std::uint16_t>(offset));
        if (field.length == 0)
            return fileName + ": Feld " + number(static_cast<std::int64_t>(i + 1)) + " (" + field.name +
                   ") hat die L\xE4nge 0";
        offset += field.length;
        if (offset > layout.recordLength)
            return fileName + ": Feld " + number(static_cast<std::int64_t>(i + 1)) + " (" + field.name +
                   ") liegt au\337erhalb der Satzl\xE4nge " + number(layout.recordLength);
        layout.fields.push_back(field);
    }
    // Passing this also proves recordLength is not 0, which the division below relies on.
    if (offset != layout.recordLength)
        return fileName + ": Satzl\xE4nge " + number(layout.recordLength) + " passt nicht zu den Feldern (" +
               number(offset) + ")";

    // With 1000 bytes, a header of 97 and records of 16, 903 / 16 leaves room for 56 records; a
    // header count of 60 becomes 56.
    const std::int64_t room = (layout.fileSize - layout.headerLength) / layout.recordLength;
    std::int64_t count = layout.headerRecordCount;
    if (count > room)
        count = room;
    // The header's count is unsigned 32-bit and can exceed what recordCount holds.
    if (count > INT32_MAX)
        count = INT32_MAX;
    layout.recordCount = static_cast<std::int32_t>(count);
    return "";
}
} // namespace

std::string ReadDbfLayout(BufferedFile& file, const std::string& fileName, DbfLayout& layout) {
    // Clears whatever an earlier call left in layout.
    layout = DbfLayout{};
    std::string fault = readLayout(file, fileName, layout);
    file.Close();
    // Fields read before the fault are dropped; the scalar members keep what was read up to it.
    if (!fault.empty())
        layout.fields.clear();
    return fault;
}

} // namespace orvita

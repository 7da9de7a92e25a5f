/*
 * Turns 32 raw descriptor bytes into the engine's field values while keeping a copy of the bytes,
 * and stamps the caller's record offset into that copy.
 */
#include "engine/DbfField.h"

#include "engine/LittleEndian.h"

#include <cstring>

namespace orvita {

namespace le = little_endian;

DbfField DbfField::FromDescriptor(const unsigned char* bytes, std::uint16_t offset) {
    DbfField field;
    std::memcpy(field.descriptor.data(), bytes, dbf::DescriptorSize);
    // Only the copy changes; the caller's bytes stay as read.
    le::WriteU32(field.descriptor.data() + dbf::FieldDataOffsetOffset, offset);
    std::size_t nameLength = 0;
    // The bound keeps a name without a 0x00 within its 11 bytes.
    while (nameLength < dbf::FieldNameSize && bytes[dbf::FieldNameOffset + nameLength] != 0)
        ++nameLength;
    field.name.assign(reinterpret_cast<const char*>(bytes + dbf::FieldNameOffset), nameLength);
    while (!field.name.empty() && field.name.back() == ' ')
        field.name.pop_back();
    field.type = static_cast<char>(bytes[dbf::FieldTypeOffset]);
    field.offset = offset;
    field.length = bytes[dbf::FieldLengthOffset];
    field.decimals = bytes[dbf::FieldDecimalsOffset];
    return field;
}

} // namespace orvita

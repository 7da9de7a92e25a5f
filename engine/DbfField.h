#pragma once

// One field descriptor of a table: the 32 bytes as read from the data file
// and the values the engine uses, among them the field's byte offset within
// the record buffer (which the file does not hold; the engine works it out
// from the lengths of the fields before it).

#include <array>
#include <cstdint>
#include <string>

#include "engine/DbfFormat.h"

namespace orvita {

struct DbfField {
    std::array<unsigned char, dbf::DescriptorSize> descriptor{}; // as read; offset stored at 12
    std::string name;                                            // up to the first 0x00, trailing blanks removed
    char type = 0;                                               // the descriptor's type letter
    std::uint16_t offset = 0;                                    // first byte within the record buffer
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;

    // Reads a descriptor; offset is where the field starts in the record.
    static DbfField FromDescriptor(const unsigned char* bytes, std::uint16_t offset);
};

} // namespace orvita

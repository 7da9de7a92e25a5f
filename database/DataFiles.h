#pragma once

// The files of a data directory, and how long the directory's path may be.
// Table names are base names; the engine adds ".DBF" and ".DBT".

#include <cstddef>

namespace orvita {

inline constexpr const char* AddressTableName = "ADRESSEN";
inline constexpr const char* CategoryTableName = "KATGORI";
inline constexpr const char* AppointmentTableName = "TERMINE";
inline constexpr const char* PeriodicFileName = "PERTERM.STM";

// "DATENPFAD" holds at most this many characters: it is read back into a
// buffer of DataPathLimit + 1 bytes, so a longer path would come back cut and
// name another directory.
inline constexpr std::size_t DataPathLimit = 139;

} // namespace orvita

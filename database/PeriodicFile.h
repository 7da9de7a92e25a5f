#pragma once

// Loading and saving the periodic appointments: PERTERM.STM in the data
// directory, laid out byte for byte as appointments/PeriodicFormat.h says.
//
// The reader checks the file before it trusts it. A damaged file loads what
// can be read safely and nothing beyond the file's end:
// - Count below 0 reads no records; a Count beyond the records present (a
//   short file) reads the whole records that are there, a partial one is
//   dropped; a file too short for its header gives an empty collection;
// - a Limit below the number of records read is raised to that number, a
//   Delta below 1 becomes 10 (memory never follows Limit, so a large one is
//   harmless and kept);
// - the duplicates flag is not needed (duplicates are always allowed) and
//   bytes after it are ignored.
// The file is trusted to be in Time order; it is not sorted on loading.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/PeriodicCollection.h"

namespace orvita {

enum class PeriodicLoadStatus {
    Read,            // the file was read as it stands
    Damaged,         // the file was damaged; what could be read safely was taken
    NotReadable,     // no file or not readable: an empty collection
    NotARegularFile, // a FIFO, device or directory in its place: refused, an empty collection
};

// Fills the collection from the file at path (an empty collection with
// capacity 10, growth 10 when it cannot be read), remembers the path as
// FileName and runs ResetDailyReminders. Shows no message; the status is for
// callers that want to tell.
PeriodicLoadStatus LoadPeriodicAppointments(const std::string& path, PeriodicCollection& collection);

// Writes the whole collection to its FileName: a new file replaces the old one
// atomically, so a failed or interrupted save keeps the previous file intact.
// False when the file could not be written (*error, when given, holds the
// errno value of the step that failed).
bool SavePeriodicAppointments(const PeriodicCollection& collection, int* error = nullptr);

// The same two steps on a file image in memory, for the loader, the writer
// and the fuzz test. Reading leaves FileName alone and does not reset the
// reminders.
PeriodicLoadStatus ReadPeriodicImage(std::span<const std::uint8_t> image, PeriodicCollection& collection);
std::vector<std::uint8_t> WritePeriodicImage(const PeriodicCollection& collection);

} // namespace orvita

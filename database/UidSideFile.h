#pragma once

// The side file of RecordUids, line by line, and the pairing of records with
// its lines; shared by RecordUids (the whole list in memory) and
// StreamedUids (one pass in position order over a table of any size).
//
// The file: the header line, then per record "position TAB fingerprint (16
// hex digits) TAB hint TAB uid", positions rising, hint and uid escaped as
// util/TabFields.h does.

#include "database/RecordUids.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

// The directory of the table's file, with its closing '/'.
std::string TableDirectory(const DbfTable& table);

// "ADRESSEN.UID", "TERMINE.UID" or "PERTERM.UID".
const char* UidSideFileName(UidTable table);

// The side file of the table in the data directory (with or without its
// closing '/'), under the spelling it already has there.
std::string UidSideFilePath(const std::string& dataDirectory, UidTable table);

// The header line, ended by '\n', and one line of the file, ended by '\n'.
std::string UidFileHeaderLine();
std::string UidLineText(const UidLine& line);

// Reads the lines of a side file that count: a file without the header has
// none; a damaged line is passed over, so is one whose position does not
// rise. firstSeen is asked for the UID of each well-formed line, before its
// position is checked; false passes the line over (a UID seen before).
class UidLineReader {
public:
    explicit UidLineReader(const std::string& path);
    bool Next(UidLine& line, const std::function<bool(const std::string& uid)>& firstSeen);

private:
    std::ifstream in_;
    bool valid_ = false;
    std::int32_t last_ = 0;
};

// For each key (in position order), the index of the line of old it pairs
// with by the rules in RecordUids.h, or -1 when none.
std::vector<int> PairWithLines(const std::vector<RecordKey>& keys, const std::vector<UidLine>& old);

} // namespace orvita

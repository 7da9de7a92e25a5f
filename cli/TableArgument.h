#pragma once

// Turning the TABLE argument of a command into the base name the engine
// opens (directory and name without extension). The argument may carry
// ".DBF" or not, in any letter case, and the name may be written in another
// letter case than on disk ("adressen" finds "ADRESSEN.DBF"). The engine
// opens "<base>.DBF" and "<base>.DBT": a data file whose extension is not
// upper case on disk ("adressen.dbf") is found but refused with a message
// saying to rename it, since the engine would not find it.

#include <string>

namespace orvita::cli {

struct TableLocation {
    std::string baseName; // for DbfTable
    std::string dataFile; // the file as it is on disk
    std::string problem;  // German text (UTF-8) when the table cannot be used; then baseName is ""
};

TableLocation LocateTable(const std::string& argument);

// Whether a directory entry name ends in ".DBF" in any letter case.
bool HasDataFileExtension(const std::string& name);

} // namespace orvita::cli

#pragma once

// The structural check of a table's files, shared by the engine's tests and
// `orvita-cli check`. It reports every fault it finds as a German text naming
// the file (and record and field where it applies); an empty list means the
// table is sound. It shows nothing through the engine's error sink.
//
// Checked: everything DbfTable refuses at construction (DbfLayout.h); a
// record count beyond the records the file holds; deletion flags other than
// blank and '*'; for a table with memo file: the file present and at least
// one block long, and every memo reference of every record inside the file,
// ended by 0x1A and below the declared next free block (a later memo would
// otherwise be written over it). Bytes after the last record (the end-of-file
// byte, or a record whose append did not complete) are no fault.

#include <string>
#include <vector>

namespace orvita {

// baseName as for DbfTable: with directory, without extension.
std::vector<std::string> CheckTableFiles(const std::string& baseName);

} // namespace orvita

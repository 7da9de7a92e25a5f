#pragma once

// Creating an empty dBASE III table from a compact field list.
//
// names and codes are parallel lists. Only a code's first character counts:
//   "A<n>" character field of length n (1..255)   "N" number 10.0
//   "S"    number 2.0                             "$" number 8.2
//   "D"    date 8                                 "M" memo 10 (gives a .DBT)
// The names are stored upper-cased (a-z only), at most 10 characters.
//
// CreateTable writes baseName + ".DBF" (version 0x03, or 0x83 with a memo
// field, plus a 513-byte baseName + ".DBT" whose first memo goes to block 1)
// and returns true when the table now exists as asked.
//
// What it refuses, returning false and writing nothing:
// - an existing data file, also one whose name differs only in letter case
//   ("adressen.dbf"): the message "<path>" CR LF "existiert bereits!" with
//   the caption "Warnung!". An existing memo file is refused the same way,
//   except a data-free leftover of an interrupted creation (exactly the empty
//   513-byte image, with no data file beside it), which is replaced.
// - a field list our own reader would refuse: lists of different length, no
//   fields, an empty or over-long name, an unknown type code, a character
//   length outside 1..255, a header or record longer than 65535 bytes
//   (a clear message, caption "Fehler!"). The system's own lists never hit
//   these; a table of fields with type 0 and length 0 would never open.
//
// Crash safety: both files are written under temporary names beside their
// final ones, handed to the disk, and renamed into place memo file first,
// data file last, never over an existing file. Until the data file appears
// there is no table; on a failure the temporary files (and a memo file this
// call already put in place) are removed again and a message with caption
// "Fehler!" says so.

#include <string>
#include <vector>

namespace orvita {

bool CreateTable(const std::string& baseName, const std::vector<std::string>& names,
                 const std::vector<std::string>& codes);

} // namespace orvita

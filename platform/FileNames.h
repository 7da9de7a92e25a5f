#pragma once

// Finding files whose names differ only in letter case. Data copied from DOS
// or Windows often arrives as "adressen.dbf" where the program asks for
// "ADRESSEN.DBF"; the file system here tells the two apart.

#include <string>

namespace orvita {

// The path of an existing regular file that names the same file as path
// ignoring the case of ASCII letters in its last component: path itself when
// it exists, otherwise the first match in its directory in name order; ""
// when there is none.
std::string FindFileIgnoringCase(const std::string& path);

// FindFileIgnoringCase, or path itself when no such file exists (for names
// that are about to be created).
std::string ExistingOrGivenName(const std::string& path);

} // namespace orvita

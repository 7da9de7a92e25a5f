#pragma once

// Finding files whose names differ only in letter case. Data copied from DOS
// or Windows often arrives as "adressen.dbf" where the program asks for
// "ADRESSEN.DBF"; the file system here tells the two apart.

#include <string>

namespace orvita {

// The path of an existing directory entry (file, directory, even a dangling
// link) whose name equals path's last component ignoring the case of the
// ASCII letters a-z: path itself when it exists, otherwise the first match in
// its directory in name order; "" when there is none.
std::string FindNameIgnoringCase(const std::string& path);

// FindNameIgnoringCase, or path itself when nothing of that name exists (for
// names that are about to be created).
std::string ExistingOrGivenName(const std::string& path);

} // namespace orvita

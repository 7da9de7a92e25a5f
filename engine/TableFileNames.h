#pragma once

// The files of a table named by its base name (directory and name, without
// extension). Tables copied from DOS or Windows often come as "adressen.dbf"
// and "adressen.dbt"; such files are used under their names on disk, so no
// upper-case twin is ever created beside them.

#include <string>

namespace orvita {

// baseName + ".DBF", or the existing file whose name differs only in the
// letter case of a-z.
std::string DataFileNameOf(const std::string& baseName);

// baseName + ".DBT", likewise.
std::string MemoFileNameOf(const std::string& baseName);

} // namespace orvita

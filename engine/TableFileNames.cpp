/*
 * Appends the extension and lets ExistingOrGivenName settle on the spelling found on disk.
 */
#include "engine/TableFileNames.h"

#include "platform/FileNames.h"

namespace orvita {

std::string DataFileNameOf(const std::string& baseName) { return ExistingOrGivenName(baseName + ".DBF"); }

std::string MemoFileNameOf(const std::string& baseName) { return ExistingOrGivenName(baseName + ".DBT"); }

} // namespace orvita

/*
 * Sorts a data directory into missing, read-only or usable by asking for permissions only; no file
 * is opened or changed. The permission question goes through a replaceable function pointer shared
 * by the whole process.
 */
#include "frame/DataDirectoryCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace orvita {
namespace {

bool mayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

WriteAccessTest writeAccessTest = mayWrite;

// The files the program writes in a data directory: tables, memo and index
// files, the periodic appointments.
bool isDataFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Makes "adressen.dbf" count like "ADRESSEN.DBF". The unsigned char parameter matters, as
    // toupper is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension == ".DBF" || extension == ".DBT" || extension == ".NDX" || extension == ".STM";
}

} // namespace

void SetWriteAccessTest(WriteAccessTest test) { writeAccessTest = test ? test : mayWrite; }

DataDirectoryState CheckDataDirectory(const std::string& directory) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_directory(directory, error))
        return DataDirectoryState::Missing;
    if (!writeAccessTest(directory))
        return DataDirectoryState::ReadOnly;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        // One write-protected table is enough to refuse the directory; other files in it do not
        // matter.
        if (entry.is_regular_file(error) && isDataFile(entry.path()) && !writeAccessTest(entry.path().string()))
            return DataDirectoryState::ReadOnly;
    }
    return DataDirectoryState::Usable;
}

} // namespace orvita

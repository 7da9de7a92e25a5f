/*
 * Looks for a file under the exact name first, then under any spelling that differs in ASCII case.
 * An exact hit returns before the directory is opened. Otherwise the whole directory is read and
 * all matches are gathered before one is picked. The second function turns "no match" into the
 * path as given, so its caller always gets a name to use.
 */
#include "platform/FileNames.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

namespace orvita {

namespace {
bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

std::string FindNameIgnoringCase(const std::string& path) {
    if (path.empty())
        return {};
    if (PathExists(path))
        return path;
    const std::size_t slash = path.rfind('/');
    const std::string directory = DirectoryOf(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return {};
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (equalIgnoringAsciiCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return {};
    // readdir promises no order, so the smallest name by byte value is taken: with "Kunden.dbf"
    // and "KUNDEN.dbf" present, "kunden.dbf" finds "KUNDEN.dbf".
    return directory + *std::min_element(matches.begin(), matches.end());
}

std::string ExistingOrGivenName(const std::string& path) {
    const std::string found = FindNameIgnoringCase(path);
    return found.empty() ? path : found;
}

} // namespace orvita

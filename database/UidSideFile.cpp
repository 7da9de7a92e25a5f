/*
 * Reads and writes the side files that keep each record's UID between runs, and decides which of
 * today's records takes over which old line. UidFileHeaderLine and UidLineText produce the text
 * that UidLineReader later takes apart, so the two sides must change together. StreamedUids reads
 * the old file through the reader, passes leftover lines and keys to PairWithLines, and writes the
 * result at the path built here.
 */
#include "database/UidSideFile.h"

#include "engine/DbfTable.h"
#include "platform/FileNames.h"
#include "util/TabFields.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace orvita {

namespace {

const char* const FileHeader = "ORVITA-UIDS 1";

} // namespace

// Keeps the closing slash, so a file name can be appended directly: "data/TERMINE.DBF" gives
// "data/".
std::string TableDirectory(const DbfTable& table) {
    const std::string& name = table.FileName();
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string("./") : name.substr(0, slash + 1);
}

const char* UidSideFileName(UidTable table) {
    switch (table) {
    case UidTable::Addresses: return "ADRESSEN.UID";
    case UidTable::Appointments: return "TERMINE.UID";
    case UidTable::Periodic: return "PERTERM.UID";
    }
    return "";
}

std::string UidSideFilePath(const std::string& dataDirectory, UidTable table) {
    // An empty directory stays empty; adding a slash would turn a relative path into one at the
    // file system root.
    const std::string directory =
        dataDirectory.empty() || dataDirectory.back() == '/' ? dataDirectory : dataDirectory + '/';
    return ExistingOrGivenName(directory + UidSideFileName(table));
}

std::string UidFileHeaderLine() { return std::string(FileHeader) + '\n'; }

std::string UidLineText(const UidLine& line) {
    // Sixteen hex digits and the terminating null fill the buffer exactly; fingerprint 255 becomes
    // 00000000000000ff.
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx", static_cast<unsigned long long>(line.fingerprint));
    return std::to_string(line.position) + '\t' + fingerprint + '\t' + EscapeTabField(line.hint) + '\t' +
           EscapeTabField(line.uid) + '\n';
}

UidLineReader::UidLineReader(const std::string& path) : in_(path, std::ios::binary) {
    std::string header;
    // A file that cannot be opened or has another header reads as an empty list, since Next then
    // fails at once.
    valid_ = in_ && std::getline(in_, header) && header == FileHeader;
}

// Fills line before checking it, so after false it may hold a rejected line. firstSeen also gets
// the UID of a line then dropped for its position, which lets a caller notice duplicates there
// too.
bool UidLineReader::Next(UidLine& line, const std::function<bool(const std::string& uid)>& firstSeen) {
    std::string text;
    while (valid_ && std::getline(in_, text)) {
        std::vector<std::string> parts = SplitTabFields(text);
        if (parts.size() != 4)
            continue;
        line.position = static_cast<std::int32_t>(std::strtol(parts[0].c_str(), nullptr, 10));
        line.fingerprint = std::strtoull(parts[1].c_str(), nullptr, 16);
        line.hint = std::move(parts[2]);
        line.uid = std::move(parts[3]);
        // A damaged line cannot give two records one UID or one position two UIDs.
        if (line.position <= 0 || line.uid.empty() || !firstSeen(line.uid) || last_ >= line.position)
            continue;
        // Accepted positions strictly rise: of 3, 9, 5 the last is dropped. Reading in step with
        // the table relies on this.
        last_ = line.position;
        return true;
    }
    valid_ = false;
    return false;
}

// Returns for each key an index into old, or -1 where the caller must derive a new UID. No old
// line is given out twice.
std::vector<int> PairWithLines(const std::vector<RecordKey>& keys, const std::vector<UidLine>& old) {
    std::vector<bool> taken(old.size(), false);
    std::vector<int> match(keys.size(), -1);
    std::unordered_map<std::int32_t, std::size_t> oldAt;
    for (std::size_t j = 0; j < old.size(); ++j)
        oldAt[old[j].position] = j;

    auto pair = [&](std::size_t i, std::size_t j) {
        match[i] = static_cast<int>(j);
        taken[j] = true;
    };
    // 1. Nothing happened.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto at = oldAt.find(keys[i].position);
        if (at != oldAt.end() && old[at->second].fingerprint == keys[i].fingerprint)
            pair(i, at->second);
    }
    // 2. Moved by a pack: the same content, in the same order.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byFingerprint;
    // Filled backwards so that back() is the earliest line: equal records formerly at 5 and 7 go
    // to the first and second matching key.
    for (std::size_t j = old.size(); j-- > 0;)
        if (!taken[j])
            byFingerprint[old[j].fingerprint].push_back(j);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (match[i] >= 0)
            continue;
        auto found = byFingerprint.find(keys[i].fingerprint);
        while (found != byFingerprint.end() && !found->second.empty() && taken[found->second.back()])
            found->second.pop_back();
        if (found != byFingerprint.end() && !found->second.empty()) {
            pair(i, found->second.back());
            found->second.pop_back();
        }
    }
    // 3. Edited and moved: a hint that is unique among the leftovers on both sides.
    std::map<std::string, std::vector<std::size_t>> oldHints, newHints;
    for (std::size_t j = 0; j < old.size(); ++j)
        if (!taken[j] && !old[j].hint.empty())
            oldHints[old[j].hint].push_back(j);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (match[i] < 0 && !keys[i].hint.empty())
            newHints[keys[i].hint].push_back(i);
    for (const auto& [hint, records] : newHints) {
        const auto found = oldHints.find(hint);
        if (records.size() == 1 && found != oldHints.end() && found->second.size() == 1)
            pair(records.front(), found->second.front());
    }
    // 4. Edited in place.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (match[i] >= 0)
            continue;
        const auto at = oldAt.find(keys[i].position);
        if (at != oldAt.end() && !taken[at->second])
            pair(i, at->second);
    }
    return match;
}

} // namespace orvita

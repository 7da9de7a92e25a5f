/*
 * Keeps a collection's sync state as lines of tab-separated fields under a fixed header, in a file
 * named after a hash of the collection's URL. Save and Load share FileName and the line layouts,
 * so a change to one needs the other. Load gives a state with only the URL set when the file
 * cannot be used, and skips lines of unknown kind or wrong field count.
 */
#include "sync/SyncState.h"

#include "util/TabFields.h"

#include "platform/AtomicFile.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace orvita {

namespace {

const char* const Header = "ORVITA-ABGLEICH 1";

std::string withSlash(const std::string& directory) {
    return directory.empty() || directory.back() == '/' ? directory : directory + '/';
}

} // namespace

// FNV-1a over the URL's bytes, relying on unsigned 64-bit wrap-around. Changing it would give
// existing collections new file names, so their saved states would no longer be found. The name
// takes 29 characters and fits the buffer.
std::string SyncState::FileName(const std::string& dataDirectory, const std::string& collectionUrl) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : collectionUrl) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[40];
    std::snprintf(name, sizeof name, "ABGLEICH-%016llX.STA", static_cast<unsigned long long>(hash));
    return withSlash(dataDirectory) + name;
}

SyncState SyncState::Load(const std::string& dataDirectory, const std::string& collectionUrl) {
    SyncState state;
    state.collectionUrl = collectionUrl;
    std::ifstream in(FileName(dataDirectory, collectionUrl), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != Header)
        return state;
    // Filled apart from the state above, so that a url line that does not match can still return
    // the empty one, whatever was read before it.
    SyncState read;
    read.collectionUrl = collectionUrl;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabFields(line);
        if (f[0] == "url" && f.size() == 2 && f[1] != collectionUrl)
            return state; // another collection's file under a colliding name
        if (f[0] == "token" && f.size() == 2)
            read.syncToken = f[1];
        else if (f[0] == "ctag" && f.size() == 2)
            read.ctag = f[1];
        else if (f[0] == "refused" && f.size() == 3)
            read.refused[f[1]] = f[2];
        else if (f[0] == "item" && f.size() == 5 && !f[1].empty())
            read.items[f[1]] = {f[2], f[3], std::strtoull(f[4].c_str(), nullptr, 16)};
    }
    return read;
}

bool SyncState::Save(const std::string& dataDirectory) const {
    std::string out = std::string(Header) + "\nurl\t" + EscapeTabField(collectionUrl) + "\ntoken\t" +
                      EscapeTabField(syncToken) + "\nctag\t" + EscapeTabField(ctag) + "\n";
    for (const auto& [uid, item] : items) {
        char version[17];
        // Sixteen hex digits and the terminating zero fill the 17 bytes exactly; Load parses them
        // back in base 16.
        std::snprintf(version, sizeof version, "%016llx", static_cast<unsigned long long>(item.version));
        out += "item\t" + EscapeTabField(uid) + '\t' + EscapeTabField(item.href) + '\t' + EscapeTabField(item.etag) +
               '\t' + version + '\n';
    }
    for (const auto& [href, etag] : refused)
        out += "refused\t" + EscapeTabField(href) + '\t' + EscapeTabField(etag) + '\n';
    return WriteFileAtomically(FileName(dataDirectory, collectionUrl),
                               std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

} // namespace orvita

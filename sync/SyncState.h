#pragma once

// What one collection's last sync left: the server's sync token and ctag,
// and per item its UID, href, ETag and the version of the local item as it
// was then (SyncStore.h). One file per collection in the data directory,
// "ABGLEICH-<16 hex digits>.STA" after the collection's URL, written
// atomically: a killed sync leaves the old state or the new one, never half.
// It holds no password.

#include <cstdint>
#include <map>
#include <string>

namespace orvita {

struct SyncedItem {
    std::string href, etag;
    std::uint64_t version = 0;
};

struct SyncState {
    std::string collectionUrl;
    std::string syncToken, ctag;
    std::map<std::string, SyncedItem> items; // by UID
    // Items the local side could not take (href -> ETag): not fetched again
    // until they change.
    std::map<std::string, std::string> refused;

    // The file of that collection; an unreadable or missing one gives an
    // empty state (everything is compared afresh).
    static SyncState Load(const std::string& dataDirectory, const std::string& collectionUrl);
    bool Save(const std::string& dataDirectory) const;
    static std::string FileName(const std::string& dataDirectory, const std::string& collectionUrl);
};

} // namespace orvita

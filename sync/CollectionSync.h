#pragma once

// Two-way sync of one collection with its local store (SyncStore.h):
//
// - What changed on the server comes from sync-collection with the last
//   token (RFC 6578) where the server has it (a token it refuses, 403
//   valid-sync-token or any other failure, starts over with a full
//   listing), else from the ctag and a listing of the ETags. Changed items
//   are fetched by multiget, at most 100 per request.
// - Items go up in the form the collection takes (vCard 3.0 where an
//   address book names 3.0 and not 4.0).
// - What changed locally is told by each item's version against the one
//   the state file kept.
// - Uploads carry If-Match (an update, the ETag last seen) or
//   If-None-Match: * (a new item, at an href of its own made from a fresh
//   UUID): a concurrent change on the server is never overwritten. A 412
//   fetches the server's item and treats it as changed on the server.
// - Changed on both sides: the local item stays and goes up; the server's
//   is added as a second item (its note begins "Konflikt beim Abgleich am
//   …") and goes up as well. Deleted on one side and unchanged on the
//   other: deleted on the other side. Deleted on one side, changed on the
//   other: the changed one stays (and comes back to the side that deleted
//   it). More deletions than DeletionsAsked ask confirmDeletions first;
//   refused, no deletion is made and they are asked again next time.
// - The state file is saved after every batch and at the end, after the
//   store's Commit: a killed sync is picked up by the next one. An item on
//   both sides with the same UID and the same content but missing from the
//   state (a sync killed before it saved) is taken as synced, not doubled.

#include "database/SyncStore.h"
#include "sync/DavClient.h"
#include "sync/Discovery.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace orvita {

inline constexpr int DeletionsAsked = 50;

struct SyncOptions {
    bool dryRun = false; // fetch and compare, change nothing on either side
    std::function<bool(int deletions)> confirmDeletions;
    std::function<void(int done, int total)> progress;
    std::string conflictDate; // "03.01.2027 14:30", in the conflict note
    // Called right before each upload with the item's UID (tests change the
    // server's item there to meet a 412).
    std::function<void(const std::string& uid)> beforeUpload;
};

struct SyncSummary {
    bool ok = false;
    QString problem; // German
    int uploaded = 0, downloaded = 0, deletedHere = 0, deletedThere = 0;
    int deletionsHeld = 0;              // not made: refused or a dry run
    std::vector<std::string> conflicts; // titles (Windows-1252)
    bool fullListing = false;
};

SyncSummary SyncCollection(DavClient& client, const DavCollection& collection, SyncStore& store,
                           const std::string& dataDirectory, const SyncOptions& options);

// The UID of an item's text (the first UID line), "" when it has none.
std::string ItemUid(const QByteArray& text);

} // namespace orvita

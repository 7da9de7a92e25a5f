#pragma once

// What the server sync needs of the local side of one collection: the items
// (addresses as vCards, appointments as iCalendar events) by their UIDs
// (RecordUids.h), as text and from text. The sync's protocol code knows no
// table and no format; each kind of item has a store that does
// (exchange/core for addresses, appointments/core for appointments).
//
// Texts are what goes on the wire: UTF-8 items, lines ended by CR LF.

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

struct SyncItem {
    std::string uid;
    // Changes whenever anything the item's text holds changes (a hash of
    // the text without its revision stamp).
    std::uint64_t version = 0;
};

// The form the server takes the items in: the newest the store writes, or
// vCard 3.0 for an address book that takes no 4.0.
enum class ItemForm { Newest, VCard3 };

class SyncStore {
public:
    virtual ~SyncStore() = default;

    // What Text writes from now on; the versions are not changed by it.
    virtual void SetItemForm(ItemForm) {}

    // The live items; reconciles the UIDs first.
    virtual std::vector<SyncItem> Items() = 0;

    // The item as text. serverCopy: the server's last text of it, or "":
    // what the local record does not hold (photos, further phones, types) is
    // kept from it.
    virtual std::string Text(const std::string& uid, const std::string& serverCopy) = 0;

    // Stores the server's text: replaces the item with that UID, or adds a
    // new record that keeps the UID. False when the text holds no item.
    // *version: the item's version afterwards.
    virtual bool Store(const std::string& text, std::uint64_t* version) = 0;

    // The version the item would have after Store(text), without storing
    // it; 0 when the text holds no item.
    virtual std::uint64_t VersionOf(const std::string& text) = 0;

    // Adds the server's text as a new record beside the local one (a
    // conflict): with a new UID, its note starting with noteLine.
    // *uid and *version: the new record's.
    virtual bool AddCopy(const std::string& text, const std::string& noteLine, std::string* uid,
                         std::uint64_t* version) = 0;

    // Deletes the item the way the program deletes one (recoverable until the
    // next pack).
    virtual bool Remove(const std::string& uid) = 0;

    // The item's title for the summary (Windows-1252).
    virtual std::string Title(const std::string& uid) = 0;

    // Writes what Store, AddCopy and Remove changed (the UID side file);
    // false when that failed.
    virtual bool Commit() = 0;
};

} // namespace orvita

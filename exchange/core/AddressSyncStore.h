#pragma once

// The addresses of a data directory as the server sync sees them: vCards 4.0
// by the export's mapping (VCardExport.h), read back by the import's
// (VCardImport.h), each under the address's UID (database/RecordUids.h).
//
// What a server's card holds beyond ORVITA's fields (a photo, further phones
// or addresses, types, other properties) is kept: the text sent for an
// address is the server's last card with the properties the export writes
// replaced by the address's own.

#include "database/RecordUids.h"
#include "database/SyncStore.h"
#include "exchange/core/AddressImport.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"

#include <map>
#include <memory>
#include <string>

namespace orvita {

class AddressSyncStore : public SyncStore {
public:
    AddressSyncStore(DbfTable& addresses, std::string dataDirectory);

    void SetItemForm(ItemForm form) override { wire_ = form == ItemForm::VCard3 ? VCardVersion::V3 : VCardVersion::V4; }
    std::vector<SyncItem> Items() override;
    std::string Text(const std::string& uid, const std::string& serverCopy) override;
    bool Store(const std::string& text, std::uint64_t* version) override;
    std::uint64_t VersionOf(const std::string& text) override;
    bool AddCopy(const std::string& text, const std::string& noteLine, std::string* uid,
                 std::uint64_t* version) override;
    bool Remove(const std::string& uid) override;
    std::string Title(const std::string& uid) override;
    bool Commit() override;

private:
    VCardAddress load(std::int32_t recordNo);
    // The card the versions are taken from (vCard 4.0, whatever goes on the wire).
    std::string render(const VCardAddress& address, const std::string& uid, const std::string& rev) const;
    // Writes the card into the record at recordNo, or appends it (recordNo 0);
    // the record number written, 0 on failure.
    std::int32_t write(const VCardCardAddress& card, std::int32_t recordNo);
    std::int32_t recordOf(const std::string& uid);
    RecordKey keyOf(std::int32_t recordNo);

    DbfTable& table_;
    std::string directory_;
    VCardLabels labels_;
    AddressFieldWidths widths_;
    RecordUids uids_;
    std::unique_ptr<FreeNumbers> numbers_;
    std::map<std::string, std::int32_t> records_; // uid -> record number
    VCardVersion wire_ = VCardVersion::V4;
};

// A hash of a card without its REV line: what says whether it changed.
std::uint64_t CardVersion(const std::string& card);

// The server's card with every property ORVITA writes taken from ours; the
// other properties of the server's card kept in their order.
std::string MergeCards(const std::string& ours, const std::string& serverCopy);

} // namespace orvita

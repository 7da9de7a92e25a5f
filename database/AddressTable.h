#pragma once

// The table ADRESSEN and the mapping between its record buffer and an
// AddressRecord.

#include "database/AddressRecord.h"
#include "engine/DbfTable.h"

namespace orvita {

class AddressTable : public DbfTable {
public:
    using DbfTable::DbfTable;

    // Reads field 26 directly (TAG in the address table's own field order),
    // whatever the fields are called.
    bool IsMarked() override;
};

// The current record of the table as an address; texts trimmed and held to
// the record's widths (Plz 11 characters, Info 256). Land keeps its whole
// field: the entry form takes 29 characters, and a record that held only 11
// would cut a longer country at the next save.
AddressRecord LoadAddress(DbfTable& table);

// Puts the address into the record buffer (RecordNo is not written, the
// deletion flag not touched); the caller appends or updates. NOTIZ is written
// as blanks when the address has no note, so other dBASE programs do not take
// block 0 for a note; TAG as "0" or "1".
void StoreAddress(const AddressRecord& record, DbfTable& table);

} // namespace orvita

/*
 * Puts real address tables on disk for tests to read back through the table engine. Plain records
 * are built in memory first; WriteAddressTable then creates the files, appends the records and
 * closes the table again, so a later OpenAddressTable starts from its own handle.
 */
#include "tests/support/AddressTables.h"

#include "database/AddressFields.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"

#include <cstdio>

namespace orvita::testing {

AddressRecord ListAddress(std::int32_t nummer, const std::string& name1, const std::string& name2,
                          const std::string& plz, const std::string& ort, const std::string& tel1) {
    AddressRecord a;
    a.Nummer = nummer;
    a.Name1 = name1;
    a.Name2 = name2;
    a.Plz = plz;
    a.Ort = ort;
    a.Tel1 = tel1;
    a.Land = "D";
    return a;
}

void WriteAddressTable(const std::string& directory, const std::vector<AddressRecord>& addresses,
                       const std::vector<std::string>& notes) {
    const std::string base = directory + AddressTableName;
    CreateTable(base, AddressFieldNames(), AddressFieldCodes());
    AddressTable table(base);
    table.Open();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // A copy, because the memo number is set in it and the caller's list is const.
        AddressRecord a = addresses[i];
        table.ClearBuffer();
        // The memo goes first: WriteMemo returns the number that StoreAddress must find in
        // NotizBlock. A shorter notes list or an empty note leaves the address without one.
        if (i < notes.size() && !notes[i].empty())
            a.NotizBlock = table.WriteMemo(0, notes[i]);
        StoreAddress(a, table);
        table.Append();
    }
    table.Close();
}

std::unique_ptr<AddressTable> OpenAddressTable(const std::string& directory) {
    auto table = std::make_unique<AddressTable>(directory + AddressTableName);
    table->Open();
    return table;
}

std::vector<AddressRecord> NumberedAddresses(int count) {
    std::vector<AddressRecord> list;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Name %02d", i);
        list.push_back(ListAddress(i, name));
    }
    return list;
}

bool IsMarked(DbfTable& table, std::int32_t nummer) { return table.FindNummer(nummer, false) && table.IsMarked(); }

} // namespace orvita::testing

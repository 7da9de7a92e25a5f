// SPDX-License-Identifier: GPL-3.0-or-later
// The way back from a delete on real address tables: which deleted
// addresses can come back, restoring them whole (orders, note, category,
// UID), the pack question's count, and the one step the undo command takes
// back.

#include "database/DeletedAddresses.h"

#include "database/AddressFields.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "database/RecordUids.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Keeps the order of the list, so the comparisons also check how the deleted addresses are sorted.
std::vector<std::int32_t> numbersOf(const std::vector<DeletedAddress>& deleted) {
    std::vector<std::int32_t> numbers;
    for (const DeletedAddress& address : deleted)
        numbers.push_back(address.nummer);
    return numbers;
}

// The live addresses' numbers walked in the table's current order.
std::vector<std::int32_t> walkedNumbers(DbfTable& table) {
    // First() and Next() pass over deleted records, so a restored address shows up here only if it
    // is back in the order in use.
    std::vector<std::int32_t> numbers;
    for (bool on = table.First(); on; on = table.Next())
        numbers.push_back(table.CurrentNummer());
    return numbers;
}

class DeletedAddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<AddressRecord> addresses{
            ListAddress(1, "Meier", "", "", "K\xF6ln"), ListAddress(2, "Schulz", "", "", "Bonn"),
            ListAddress(3, "M\xFCller", "", "", "Bonn"), ListAddress(4, "Adler", "", "", "Aachen"),
            ListAddress(5, "Zander", "", "", "Ulm")};
        addresses[1].Kategorie = "Kunden";
        // The one note goes to the first address, number 1, and the category set above belongs to
        // number 2. Both must survive delete and restore.
        WriteAddressTable(env.dataDir, addresses, {"Rief an wegen der Rechnung"});
        table = OpenAddressTable(env.dataDir);
        // Keeps the number order up to date beside the name order chosen next, so a test can
        // switch and see whether a restore reached both.
        table->KeepOrder(FieldNummer);
        table->SetOrder(FieldName1);
    }

    // The address is loaded before the delete, because afterwards it can no longer be found by
    // number and the undo step needs its contents. A failed ASSERT leaves only this helper, not
    // the test calling it.
    void deleteNumber(std::int32_t number) {
        ASSERT_TRUE(table->FindNummer(number, false));
        const AddressRecord gone = LoadAddress(*table);
        ASSERT_TRUE(DeleteAddressNumber(*table, number));
        LastAddressStep().NoteDelete(gone);
    }

    // The remembered step is shared between tests. Left in place, it could be undone against the
    // next test's table.
    void TearDown() override { LastAddressStep().Forget(); }

    TestEnvironment env;
    std::unique_ptr<AddressTable> table;
};

TEST_F(DeletedAddressesTest, TwoOfThreeDeletedComeBackInEveryOrderWithNoteCategoryAndUid) {
    const RecordUids before = ReconciledAddressUids(*table, env.dataDir);
    // The duplicate check's probe: a deleted copy of a live address.
    AddressRecord probe = ListAddress(4, "Adler", "", "", "Aachen");
    table->ClearBuffer();
    StoreAddress(probe, *table);
    // The copy becomes record 6 under number 4, which Adler still uses, and is deleted at once. It
    // must not be offered for restoring.
    ASSERT_TRUE(table->Append());
    ASSERT_TRUE(table->Delete());
    for (std::int32_t number : {1, 2, 5})
        deleteNumber(number);

    const std::vector<DeletedAddress> deleted = ListDeletedAddresses(*table);
    ASSERT_EQ(numbersOf(deleted), (std::vector<std::int32_t>{1, 2, 5}));
    EXPECT_EQ(deleted[0].name1, "Meier");
    EXPECT_EQ(deleted[0].ort, "K\xF6ln");
    EXPECT_EQ(deleted[0].recordNo, 1);
    // Four records are deleted, but the question says 3, since the probe is not a deleted address.
    EXPECT_EQ(PackQuestion(deleted.size()),
              "Sichern Sie vorher alle Daten!\r\n3 gel\xF6schte Adressen werden endg\xFCltig entfernt.\r\nWeiter?");

    EXPECT_EQ(RestoreAddress(*table, deleted[0].recordNo), RestoreResult::Restored);
    EXPECT_EQ(RestoreAddress(*table, deleted[1].recordNo), RestoreResult::Restored);
    // A second restore of the same record changes nothing and says so, instead of reporting
    // success again.
    EXPECT_EQ(RestoreAddress(*table, deleted[1].recordNo), RestoreResult::NotDeleted);
    EXPECT_EQ(numbersOf(ListDeletedAddresses(*table)), std::vector<std::int32_t>{5});

    // In the name order and in the number order kept beside it.
    EXPECT_EQ(walkedNumbers(*table), (std::vector<std::int32_t>{4, 1, 3, 2}));
    table->SetOrder(FieldNummer);
    // Restoring has to enter the address in both orders. By name the walk gave Adler, Meier,
    // Müller, Schulz, which is 4, 1, 3, 2.
    EXPECT_EQ(walkedNumbers(*table), (std::vector<std::int32_t>{1, 2, 3, 4}));
    ASSERT_TRUE(table->FindNummer(1, false));
    EXPECT_EQ(table->ReadMemo(LoadAddress(*table).NotizBlock), "Rief an wegen der Rechnung");
    ASSERT_TRUE(table->FindNummer(2, false));
    EXPECT_EQ(LoadAddress(*table).Kategorie, "Kunden");
    // The same addresses to the sync; and so for a reader opening the files afresh.
    const RecordUids after = ReconciledAddressUids(*table, env.dataDir);
    // A restored address keeps its UID, so the sync does not take it for a new one.
    EXPECT_EQ(after.Uid(1), before.Uid(1));
    EXPECT_EQ(after.Uid(2), before.Uid(2));
    auto fresh = OpenAddressTable(env.dataDir);
    EXPECT_EQ(walkedNumbers(*fresh), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

// Number 5 is used three times in turn: Zander and Zeller are deleted, Zorn stays live.
TEST_F(DeletedAddressesTest, ANumberTakenSinceKeepsTheAddressDeletedAndOnlyTheLastCopyIsListed) {
    deleteNumber(5);
    // Number 5 again, deleted too: the list shows the later one.
    table->ClearBuffer();
    StoreAddress(ListAddress(5, "Zeller", "", "", "Ulm"), *table);
    ASSERT_TRUE(table->Append());
    // Taken right after the append, while the new record is current, because two deleted records
    // will share the number from here on.
    const std::int32_t zeller = table->RecordNo();
    deleteNumber(5);
    std::vector<DeletedAddress> deleted = ListDeletedAddresses(*table);
    ASSERT_EQ(deleted.size(), std::size_t{1});
    EXPECT_EQ(deleted[0].recordNo, zeller);

    // Now a live address has the number: no restore, nothing listed.
    table->ClearBuffer();
    StoreAddress(ListAddress(5, "Zorn", "", "", "Ulm"), *table);
    ASSERT_TRUE(table->Append());
    // Restoring would give two live addresses the number 5, so the record stays deleted, as the
    // next lines check.
    EXPECT_EQ(RestoreAddress(*table, zeller), RestoreResult::NumberTaken);
    ASSERT_TRUE(table->GoToRecord(zeller));
    EXPECT_TRUE(table->IsDeleted());
    EXPECT_TRUE(ListDeletedAddresses(*table).empty());
    // The entry was read before Zorn was added, so the message can still name the address that did
    // not come back.
    EXPECT_NE(RestoreMessage(RestoreResult::NumberTaken, deleted[0]).find("Zeller"), std::string::npos);
}

// None, one and several need different wording: noun, adjective and verb change with the count.
TEST(PackQuestion, NamesTheCountWithItsNoun) {
    EXPECT_EQ(PackQuestion(0), "Sichern Sie vorher alle Daten!\r\nEs gibt keine gel\xF6schten Adressen.\r\nWeiter?");
    EXPECT_EQ(PackQuestion(1),
              "Sichern Sie vorher alle Daten!\r\n1 gel\xF6schte Adresse wird endg\xFCltig entfernt.\r\nWeiter?");
}

TEST_F(DeletedAddressesTest, UndoTakesBackTheLastDeleteOnce) {
    deleteNumber(3);
    std::int32_t number = 0;
    // On success the step's address number is returned in the second argument, and the step is
    // used up, so the next call finds nothing.
    EXPECT_EQ(LastAddressStep().Undo(*table, number), AddressUndo::Result::Done);
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(table->FindNummer(3, false));
    EXPECT_EQ(LastAddressStep().Undo(*table, number), AddressUndo::Result::Nothing);
}

TEST_F(DeletedAddressesTest, UndoOfASaveGivesTheFieldsBackAndKeepsNoteAndMark) {
    ASSERT_TRUE(table->FindNummer(2, false));
    const AddressRecord before = LoadAddress(*table);
    AddressRecord changed = before;
    changed.Ort = "Berlin";
    changed.Name2 = "Hanna";
    ASSERT_TRUE(SaveAddress(*table, changed, false, "", FieldName1));
    ASSERT_TRUE(table->FindNummer(2, false));
    // Takes the address as now stored and the state before it. The earlier state is what Undo()
    // writes back.
    LastAddressStep().NoteSave(LoadAddress(*table), &before);
    // Marked and annotated after the save: neither is part of the form's save.
    ASSERT_TRUE(table->SetMark(1));
    const std::int32_t block = table->WriteMemo(0, "Neue Notiz");
    table->SetFieldMemo(FieldNotiz, block);
    // Mark and note now differ from the noted save. Undo() must not take this for a conflicting
    // change, nor overwrite the two when it puts town and second name back.
    ASSERT_TRUE(table->Update());

    std::int32_t number = 0;
    ASSERT_EQ(LastAddressStep().Undo(*table, number), AddressUndo::Result::Done);
    ASSERT_TRUE(table->FindNummer(2, false));
    const AddressRecord now = LoadAddress(*table);
    EXPECT_EQ(now.Ort, "Bonn");
    EXPECT_EQ(now.Name2, "");
    EXPECT_EQ(now.Tag, 1);
    EXPECT_EQ(table->ReadMemo(now.NotizBlock), "Neue Notiz");
}

TEST_F(DeletedAddressesTest, UndoOfANewAddressDeletesItWhereItCanBeRestored) {
    AddressRecord fresh = ListAddress(9, "Neumann", "", "", "Jena");
    ASSERT_TRUE(SaveAddress(*table, fresh, true, "[ALLE]", FieldName1));
    ASSERT_TRUE(table->FindNummer(9, false));
    // A null earlier state marks the address as new, so there is nothing to write back and the
    // undo is a delete.
    LastAddressStep().NoteSave(LoadAddress(*table), nullptr);
    std::int32_t number = 0;
    ASSERT_EQ(LastAddressStep().Undo(*table, number), AddressUndo::Result::Done);
    EXPECT_FALSE(table->FindNummer(9, false));
    EXPECT_EQ(numbersOf(ListDeletedAddresses(*table)), std::vector<std::int32_t>{9});
}

TEST_F(DeletedAddressesTest, UndoRefusesWhenTheRecordChangedSince) {
    deleteNumber(4);
    // The 4 is a record number, which equals the address number here only because the addresses
    // were written in order.
    ASSERT_EQ(RestoreAddress(*table, 4), RestoreResult::Restored);
    ASSERT_TRUE(table->FindNummer(4, false));
    table->SetFieldString(FieldPlz + 1, "Trier");
    ASSERT_TRUE(table->Update());
    std::int32_t number = 0;
    // The address is live again and has been edited since. Undo() leaves that edit alone and
    // reports the change instead.
    EXPECT_EQ(LastAddressStep().Undo(*table, number), AddressUndo::Result::Changed);
    ASSERT_TRUE(table->FindNummer(4, false));
    EXPECT_EQ(table->FieldText(FieldPlz + 1), "Trier");
}

} // namespace

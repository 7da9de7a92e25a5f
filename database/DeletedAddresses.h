// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The way back from a delete. Deleting an address only sets the record's
// deletion flag; the record, its note (memo blocks), its category (a text
// in the record) and its line in ADRESSEN.UID stay until the tables are
// packed. Restoring clears the flag again by rewriting the record in place,
// so every index finds it under its old keys and the sync knows it by its
// old UID.
//
// And the one step the undo command takes back: the last delete of an
// address, or its last save (a changed address gets its fields back, a new
// one is deleted again, so it stays among the deleted ones).

#include "database/AddressRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

struct DeletedAddress {
    std::int32_t recordNo = 0;
    std::int32_t nummer = 0;
    std::string name1, name2, ort;
};

// The deleted addresses a restore can bring back, in record order: a
// deleted record whose number a live address holds (the probe of the
// duplicate check, an address whose number went to a new one) is none, and
// of deleted records with one number only the last is. Reads the data file
// through a table object of its own (record order, nothing written), so the
// cursor and order of table stay as they were.
std::vector<DeletedAddress> ListDeletedAddresses(const DbfTable& table);

enum class RestoreResult { Restored, NotDeleted, NumberTaken, WriteFailed };

// Clears the deletion flag of record recordNo (a deleted address whose
// number no live address holds) and hands the write to the disk.
RestoreResult RestoreAddress(DbfTable& table, std::int32_t recordNo);

// What a restore that failed says (Windows-1252); "" for Restored.
std::string RestoreMessage(RestoreResult result, const DeletedAddress& address);

// The question before the tables are packed, naming how many deleted
// addresses go for good (count from ListDeletedAddresses).
std::string PackQuestion(std::size_t deletedAddresses);

// The last step on the address table that can be taken back. One for the
// program; the windows note their deletes and saves, the frame's command
// takes the step back.
class AddressUndo {
public:
    // record: the address as it is now, just deleted.
    void NoteDelete(const AddressRecord& record);
    // after: as saved now (RecordNo set); before: as it was on disk, or
    // nothing for a new address.
    void NoteSave(const AddressRecord& after, const AddressRecord* before);
    void Forget() { kind_ = Kind::None; }
    bool Available() const { return kind_ != Kind::None; }

    enum class Result { Done, Nothing, Changed, NumberTaken, WriteFailed };
    // Takes the step back when the record is still as the step left it
    // (else Changed: another write came after it, or a pack moved it).
    // The step is gone afterwards, whatever the result. undoneNumber gets
    // the number of the address concerned.
    Result Undo(DbfTable& table, std::int32_t& undoneNumber);

private:
    enum class Kind { None, Delete, SaveNew, SaveChanged };
    Kind kind_ = Kind::None;
    AddressRecord after_;
    AddressRecord before_;
};

AddressUndo& LastAddressStep();

// What Undo says when it could not take the step back (Windows-1252).
std::string UndoMessage(AddressUndo::Result result);

} // namespace orvita

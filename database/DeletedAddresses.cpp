// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DeletedAddresses.h"

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/RecordUids.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"

#include <unordered_map>
#include <unordered_set>

namespace orvita {
namespace {

// The reader of ListDeletedAddresses opens files the program's own table
// has opened and reported on already: what it finds is not told twice.
class QuietEngine : public EngineErrorSink {
public:
    // The sink in force is remembered before this one replaces it, and the destructor puts it
    // back, so instances have to end in the reverse order of their construction. Copies are ruled
    // out because each copy's destructor would set the sink once more.
    QuietEngine() : previous_(CurrentEngineErrorSink()) { SetEngineErrorSink(this); }
    ~QuietEngine() override { SetEngineErrorSink(previous_); }
    QuietEngine(const QuietEngine&) = delete;
    QuietEngine& operator=(const QuietEngine&) = delete;
    void ShowEngineMessage(const std::string&, const std::string&) override {}

private:
    EngineErrorSink* previous_;
};

// Both positions are derived from a neighbour's: a change in the order of the table's fields has
// to keep these pairs adjacent or be carried over here.
constexpr int FieldName2 = FieldName1 + 1;
constexpr int FieldOrt = FieldPlz + 1;

// Undo compares its noted record with the stored one through this. Equal fingerprints under
// different numbers do not count as the same address.
bool sameAddress(const AddressRecord& a, const AddressRecord& b) {
    return a.Nummer == b.Nummer && AddressFingerprint(a) == AddressFingerprint(b);
}

} // namespace

// Deleted records and live numbers are gathered in one pass and filtered afterwards, since the
// live holder of a number may come later in the file than the deleted record. Example: records 1
// and 2 deleted with number 7, record 3 deleted with number 8, record 4 live with number 8: only
// record 2 is returned.
std::vector<DeletedAddress> ListDeletedAddresses(const DbfTable& table) {
    std::vector<DeletedAddress> deleted;
    std::unordered_set<std::int32_t> liveNumbers;
    {
        // Declared before reader, so it is destroyed after it and also swallows what the reader
        // might report while it goes away.
        QuietEngine quiet;
        DbfTable reader(table.BaseName());
        if (!reader.Open(FileAccess::ReadOnly))
            return deleted;
        for (std::int32_t n = 1; n <= reader.RecordCount(); ++n) {
            // A move that fails or ends on another record stops the reading; what was gathered so
            // far still goes through the filter below.
            if (reader.MoveTo(n) != DbfTable::MoveOk || reader.RecordNo() != n)
                break;
            const std::int32_t nummer = reader.FieldLong(FieldNummer);
            if (!reader.IsDeleted()) {
                liveNumbers.insert(nummer);
                continue;
            }
            deleted.push_back(DeletedAddress{n, nummer, reader.FieldText(FieldName1), reader.FieldText(FieldName2),
                                             reader.FieldText(FieldOrt)});
        }
        reader.Close();
    }
    // Of several deleted records with one number the last one written is the
    // address as it was deleted; the earlier are older copies.
    std::unordered_map<std::int32_t, std::int32_t> lastOfNumber;
    // The list is in ascending record order, so each later record overwrites the earlier one and
    // the highest record number remains.
    for (const DeletedAddress& address : deleted)
        lastOfNumber[address.nummer] = address.recordNo;
    // The loop above entered the number of every listed address, so the lookup with [] finds an
    // entry and adds none.
    std::erase_if(deleted, [&](const DeletedAddress& address) {
        return liveNumbers.count(address.nummer) > 0 || lastOfNumber[address.nummer] != address.recordNo;
    });
    return deleted;
}

RestoreResult RestoreAddress(DbfTable& table, std::int32_t recordNo) {
    // recordNo may come from a list taken earlier. After a pack it can lie past the end or belong
    // to a live address; both end as NotDeleted with nothing written.
    if (!table.GoToRecord(recordNo) || table.RecordNo() != recordNo || !table.IsDeleted())
        return RestoreResult::NotDeleted;
    const std::int32_t nummer = table.CurrentNummer();
    if (table.FindNummer(nummer, false))
        return RestoreResult::NumberTaken;
    // The search for the number may have left the table on another record. Without going back,
    // Update would write whichever record is current.
    if (!table.GoToRecord(recordNo) || table.RecordNo() != recordNo || !table.IsDeleted())
        return RestoreResult::NotDeleted;
    // Update writes the record as it is, its flag live: the same keys, the
    // same note blocks, the same content the UID list knows it by.
    if (!table.Update() || !table.Sync())
        return RestoreResult::WriteFailed;
    return RestoreResult::Restored;
}

std::string RestoreMessage(RestoreResult result, const DeletedAddress& address) {
    // \x84 and \x93 are the German opening and closing quotation marks in Windows-1252.
    const std::string named =
        "Die Adresse \x84" + address.name1 + "\x93 (Nummer " + std::to_string(address.nummer) + ")";
    switch (result) {
    case RestoreResult::Restored: return "";
    case RestoreResult::NotDeleted: return named + " ist nicht mehr unter den gel\xF6schten.";
    case RestoreResult::NumberTaken:
        // The literal is split after \xFC because a hex escape takes in every hex digit that
        // follows, and the c of "ck" is one. The texts of UndoMessage are split for the same
        // reason.
        return named + " kann nicht zur\xFC"
                       "ckgeholt werden:\r\nihre Nummer hat inzwischen eine andere Adresse.";
    case RestoreResult::WriteFailed: return named + " konnte nicht gespeichert werden!";
    }
    return "";
}

std::string PackQuestion(std::size_t deletedAddresses) {
    std::string count;
    // Singular and plural need their own wording in German. With no deleted addresses the question
    // is still asked, only with a different middle line.
    if (deletedAddresses == 0)
        count = "Es gibt keine gel\xF6schten Adressen.";
    else if (deletedAddresses == 1)
        count = "1 gel\xF6schte Adresse wird endg\xFCltig entfernt.";
    else
        count = std::to_string(deletedAddresses) + " gel\xF6schte Adressen werden endg\xFCltig entfernt.";
    return "Sichern Sie vorher alle Daten!\r\n" + count + "\r\nWeiter?";
}

// before_ keeps what an earlier step left in it; Undo reads it for SaveChanged only.
void AddressUndo::NoteDelete(const AddressRecord& record) {
    kind_ = Kind::Delete;
    after_ = record;
}

// Both records are copied, so before has to stay valid only during the call. A null before is what
// marks the address as new, and so decides whether Undo deletes the record or writes old fields
// back.
void AddressUndo::NoteSave(const AddressRecord& after, const AddressRecord* before) {
    kind_ = before ? Kind::SaveChanged : Kind::SaveNew;
    after_ = after;
    before_ = before ? *before : AddressRecord{};
}

AddressUndo::Result AddressUndo::Undo(DbfTable& table, std::int32_t& undoneNumber) {
    // The step is cleared before anything can fail, so a second call returns Nothing even when
    // this one ends in WriteFailed.
    const Kind kind = kind_;
    kind_ = Kind::None;
    // after_ is not emptied with the step: on Nothing the number is that of an earlier step, or
    // the default of a fresh AddressRecord.
    undoneNumber = after_.Nummer;
    if (kind == Kind::None)
        return Result::Nothing;
    // The deletion flag has to fit the step as well as the content: set after a delete, clear
    // after a save. An address saved and then deleted elsewhere therefore gives Changed, although
    // its fields are the same.
    const std::int32_t record = after_.RecordNo;
    // The record must still be what the step left: a later write or a pack
    // (which renumbers) means the step is no longer the last one.
    if (!table.GoToRecord(record) || table.RecordNo() != record || table.IsDeleted() != (kind == Kind::Delete) ||
        !sameAddress(LoadAddress(table), after_))
        return Result::Changed;
    switch (kind) {
    case Kind::Delete:
        // RestoreAddress checks the position again and adds the test made nowhere else in Undo:
        // whether a live address has taken the number meanwhile.
        switch (RestoreAddress(table, record)) {
        case RestoreResult::Restored: return Result::Done;
        case RestoreResult::NumberTaken: return Result::NumberTaken;
        case RestoreResult::NotDeleted: return Result::Changed;
        case RestoreResult::WriteFailed: return Result::WriteFailed;
        }
        return Result::Changed;
    case Kind::SaveNew:
        // The new address goes among the deleted ones, from where it can come back.
        return table.Delete() && table.Sync() ? Result::Done : Result::WriteFailed;
    // The check above left the table on the record, so the fields are stored into it and Update
    // rewrites it in place.
    case Kind::SaveChanged: {
        const AddressRecord now = LoadAddress(table);
        AddressRecord restored = before_;
        // The note and the mark are not part of a save of the form.
        restored.RecordNo = now.RecordNo;
        // Writing back the older value could tie the record to note blocks that are no longer its
        // own.
        restored.NotizBlock = now.NotizBlock;
        restored.Tag = now.Tag;
        StoreAddress(restored, table);
        return table.Update() && table.Sync() ? Result::Done : Result::WriteFailed;
    }
    case Kind::None: break;
    }
    return Result::Nothing;
}

AddressUndo& LastAddressStep() {
    // Built at the first call and kept until the program ends, so windows and frame share one step
    // and the reference stays valid.
    static AddressUndo step;
    return step;
}

std::string UndoMessage(AddressUndo::Result result) {
    switch (result) {
    case AddressUndo::Result::Done: return "";
    case AddressUndo::Result::Nothing:
        return "Es gibt nichts r\xFC"
               "ckg\xE4ngig zu machen.\r\nR\xFC"
               "ckg\xE4ngig machen l\xE4sst sich das letzte "
               "L\xF6schen oder Speichern einer Adresse, einmal.";
    case AddressUndo::Result::Changed:
        return "Die Adresse wurde seitdem ge\xE4ndert oder die Tabellen komprimiert;\r\nder Schritt l\xE4sst sich "
               "nicht mehr r\xFC"
               "ckg\xE4ngig machen.";
    case AddressUndo::Result::NumberTaken:
        return "Die Adresse kann nicht zur\xFC"
               "ckgeholt werden:\r\nihre Nummer hat inzwischen eine andere Adresse.";
    case AddressUndo::Result::WriteFailed: return "Die Adresse konnte nicht gespeichert werden!";
    }
    return "";
}

} // namespace orvita

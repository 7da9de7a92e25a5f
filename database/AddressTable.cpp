#include "database/AddressTable.h"

#include "database/AddressFields.h"
#include "util/NumberText.h"

namespace orvita {

namespace {
// The field's number in this table: its own number when the table has the
// address layout (the usual case, no search), else looked up by name.
int numberOf(const DbfTable& table, const AddressField& f) {
    if (f.number <= table.FieldCount() && table.FieldNames()[static_cast<std::size_t>(f.number - 1)] == f.name)
        return f.number;
    return table.FieldNumber(f.name);
}
} // namespace

bool AddressTable::IsMarked() { return FieldInteger(FieldTag) == 1; }

AddressRecord EmptyAddress() {
    AddressRecord r;
    r.Land = "D";
    r.ErfDatum = Today();
    return r;
}

AddressRecord LoadAddress(DbfTable& table) {
    AddressRecord r;
    r.RecordNo = table.RecordNo();
    for (const AddressField& f : AddressFields()) {
        const int n = numberOf(table, f);
        switch (f.kind) {
        case AddressFieldKind::Text: r.*(f.text) = table.FieldText(n).substr(0, f.width); break;
        case AddressFieldKind::Number: r.Nummer = table.FieldLong(n); break;
        case AddressFieldKind::Small: (f.number == FieldTag ? r.Tag : r.Privat) = table.FieldInteger(n); break;
        case AddressFieldKind::Date: r.ErfDatum = table.FieldDate(n); break;
        case AddressFieldKind::Memo: r.NotizBlock = table.FieldLong(n); break;
        }
    }
    return r;
}

void StoreAddress(const AddressRecord& r, DbfTable& table) {
    for (const AddressField& f : AddressFields()) {
        // A field the table lacks is left to the engine's rules for unknown fields.
        const int n = numberOf(table, f);
        switch (f.kind) {
        case AddressFieldKind::Text: table.SetFieldText(n, r.*(f.text)); break;
        case AddressFieldKind::Number: table.SetFieldLong(n, r.Nummer); break;
        case AddressFieldKind::Small:
            if (f.number == FieldTag)
                table.SetFieldText(n, NumberText(r.Tag));
            else
                table.SetFieldInteger(n, r.Privat);
            break;
        case AddressFieldKind::Date: table.SetFieldDate(n, r.ErfDatum); break;
        case AddressFieldKind::Memo:
            table.SetFieldString(n, r.NotizBlock == 0 ? std::string() : NumberText(r.NotizBlock));
            break;
        }
    }
}

} // namespace orvita

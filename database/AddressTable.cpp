#include "database/AddressTable.h"

#include "database/AddressFields.h"
#include "util/NumberText.h"

namespace orvita {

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
        const int n = table.FieldNumber(f.name);
        switch (f.kind) {
        case AddressFieldKind::Text:
            r.*(f.text) = table.FieldText(n).substr(0, f.width);
            break;
        case AddressFieldKind::Number:
            r.Nummer = table.FieldLong(n);
            break;
        case AddressFieldKind::Small:
            (f.number == FieldTag ? r.Tag : r.Privat) = table.FieldInteger(n);
            break;
        case AddressFieldKind::Date:
            r.ErfDatum = table.FieldDate(n);
            break;
        case AddressFieldKind::Memo:
            r.NotizBlock = table.FieldLong(n);
            break;
        }
    }
    return r;
}

void StoreAddress(const AddressRecord& r, DbfTable& table) {
    for (const AddressField& f : AddressFields()) {
        // A field the table lacks is left to the engine's rules for unknown fields.
        const int n = table.FieldNumber(f.name);
        switch (f.kind) {
        case AddressFieldKind::Text:
            table.SetFieldText(n, r.*(f.text));
            break;
        case AddressFieldKind::Number:
            table.SetFieldLong(n, r.Nummer);
            break;
        case AddressFieldKind::Small:
            if (f.number == FieldTag)
                table.SetFieldText(n, NumberText(r.Tag));
            else
                table.SetFieldInteger(n, r.Privat);
            break;
        case AddressFieldKind::Date:
            table.SetFieldDate(n, r.ErfDatum);
            break;
        case AddressFieldKind::Memo:
            table.SetFieldString(n, r.NotizBlock == 0 ? std::string() : NumberText(r.NotizBlock));
            break;
        }
    }
}

} // namespace orvita

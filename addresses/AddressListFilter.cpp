#include "addresses/AddressListFilter.h"

#include "database/AddressFields.h"
#include "database/FieldLabels.h"
#include "engine/DbfTable.h"
#include "frame/Commands.h"

namespace orvita {
namespace {} // namespace

void AddressListFilter::setCategoryChoice(const std::string& entry) {
    const std::string text = entry.substr(0, CategoryFilterLimit);
    categoryFilterOn = text != AllCategoriesEntry;
    categoryFilterText = categoryFilterOn ? text : std::string();
}

bool AddressListFilter::accepts(DbfTable& table) const {
    if (table.IsDeleted())
        return false;
    if (onlyMarked && !table.IsMarked())
        return false;
    if (categoryFilterOn && table.FieldText(FieldKategorie) != categoryFilterText)
        return false;
    if (partnerFilter >= 0 && table.FieldInteger(FieldPrivat) != partnerFilter)
        return false;
    return true;
}

std::array<std::string, 5> AddressListTitles(PartnerChoice choice) {
    std::array<std::string, 5> titles{"Name 1", "Name 2", "PLZ", "Ort", "Telefon"};
    if (choice == PartnerChoice::Private || choice == PartnerChoice::Business) {
        const bool business = choice == PartnerChoice::Business;
        titles[0] = ReadFieldLabel(business, LabelName1);
        titles[1] = ReadFieldLabel(business, LabelName2);
    }
    return titles;
}

int SortFieldOfCommand(int command) {
    switch (command) {
    case Command::SortByName1: return 6;
    case Command::SortByName2: return 7;
    case Command::SortByPostcode: return 11;
    case Command::SortByTown: return 12;
    case Command::SortByPhone: return 14;
    default: return 0;
    }
}

std::vector<int> SortDialogFields() {
    std::vector<int> fields;
    for (int n = 1; n <= 24; ++n)
        if (n != 3 && n != 4 && n != 18)
            fields.push_back(n);
    return fields;
}

std::string DeleteQuestion(const AddressRecord& address) {
    return "Adresse\r\n\r\n" + address.Name1 + "\n\r" + address.Name2 + "\r\n\r\nwirklich l\xF6schen?";
}

std::int32_t MarkRecordsContaining(DbfTable& table, const std::string& text,
                                   const std::function<void(double)>& progress) {
    if (text.empty())
        return 0;
    std::int32_t marked = 0;
    const std::int32_t count = table.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        if (table.GoToRecord(r) && !table.IsDeleted() && table.Contains(text)) {
            table.SetMark(1);
            ++marked;
        }
        if (progress)
            progress(static_cast<double>(r) + 1);
    }
    return marked;
}

} // namespace orvita

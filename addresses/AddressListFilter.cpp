/*
 * Holds the address list's decisions apart from its widgets: which records pass, what the columns
 * are called, which field a sort command means, and which records a text search marks. The text
 * search has two halves: FindRecordsContaining only reads and collects record numbers, and
 * ApplyTextSearch later turns that result into mark changes. The caller can thus ask a question
 * between them, and a stopped search leaves the table as it was.
 */
#include "addresses/AddressListFilter.h"

#include "database/AddressFields.h"
#include "database/FieldLabels.h"
#include "engine/DbfTable.h"
#include "frame/Commands.h"

namespace orvita {
namespace {} // namespace

void AddressListFilter::setCategoryChoice(const std::string& entry) {
    // The entry is cut before the comparison, so the stored text keeps to the 40-character limit
    // that accepts() compares with.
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
    // The radio index is shifted by one: All gives 0 - 1 = -1 and skips this test, Business gives
    // 2 - 1 = 1 and lets only records with PRIVAT 1 through.
    if (partnerFilter >= 0 && table.FieldInteger(FieldPrivat) != partnerFilter)
        return false;
    return true;
}

std::array<std::string, 5> AddressListTitles(PartnerChoice choice) {
    std::array<std::string, 5> titles{"Name 1", "Name 2", "PLZ", "Ort", "Telefon"};
    if (choice == PartnerChoice::Private || choice == PartnerChoice::Business) {
        const bool business = choice == PartnerChoice::Business;
        // A label is a caption ("Name:"); a column title goes without the colon.
        for (int i : {0, 1}) {
            std::string label = ReadFieldLabel(business, i == 0 ? LabelName1 : LabelName2);
            // Just one colon goes, so "Name:" becomes "Name"; the test for empty is needed because
            // back() on an empty string is undefined.
            if (!label.empty() && label.back() == ':')
                label.pop_back();
            titles[static_cast<std::size_t>(i)] = label;
        }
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

TextSearchResult FindRecordsContaining(DbfTable& table, const std::string& text,
                                       const std::function<bool(std::int32_t)>& progress) {
    TextSearchResult found;
    if (text.empty())
        return found;
    // Progress is told every so many records: often enough for a smooth bar
    // and a prompt stop, rarely enough to cost nothing.
    constexpr std::int32_t ProgressEvery = 1024;
    std::int32_t passed = 0;
    bool going = true;
    const bool sound = table.ForEachLiveRecordWhile([&] {
        if (table.IsMarked())
            found.marked.push_back(table.RecordNo());
        if (table.Contains(text))
            found.hits.push_back(table.RecordNo());
        // The distance is measured in record numbers, so skipped deleted records count as passed
        // too. With live records throughout, the calls come at 1024, 2048 and so on.
        if (progress && table.RecordNo() - passed >= ProgressEvery) {
            passed = table.RecordNo();
            going = progress(passed);
        }
        return going;
    });
    // Both conditions are needed: the pass itself must have succeeded and progress must not have
    // stopped it. The closing call moves the bar to its end, and its answer no longer counts.
    found.complete = sound && going;
    if (found.complete && progress)
        progress(table.RecordCount());
    return found;
}

bool ApplyTextSearch(DbfTable& table, const TextSearchResult& found, bool clearOld,
                     const std::function<void(std::int32_t)>& progress) {
    // Both lists are in record order: one merge tells which records change.
    std::vector<std::int32_t> cleared;
    // Example: marked 2, 5, 9 and hits 5, 7 give cleared 2, 9 and added 7, while 5 stays
    // untouched. Both iterators only move forward, which is why the two lists must be sorted by
    // record number.
    if (clearOld) {
        auto hit = found.hits.begin();
        for (std::int32_t record : found.marked) {
            while (hit != found.hits.end() && *hit < record)
                ++hit;
            if (hit == found.hits.end() || *hit != record)
                cleared.push_back(record);
        }
    }
    std::vector<std::int32_t> added;
    auto old = found.marked.begin();
    for (std::int32_t record : found.hits) {
        while (old != found.marked.end() && *old < record)
            ++old;
        if (old == found.marked.end() || *old != record)
            added.push_back(record);
    }
    const auto clearedCount = static_cast<std::int32_t>(cleared.size());
    // The new marks are written only if taking off the old ones succeeded. Their progress
    // continues from the cleared count: after 2 cleared records the first new mark reports 3.
    return table.SetMarks(cleared, 0, progress) && table.SetMarks(added, 1, [&](std::int32_t written) {
        if (progress)
            progress(clearedCount + written);
    });
}

} // namespace orvita

#pragma once

// What the address list decides without any widget: which records its grid
// shows, the titles of its columns, the sort field of each sort button and
// of the sort dialog, the delete question, and the text search. The window
// (AddressListWindow.h) only reads its controls into these and shows the
// results.

#include "database/AddressRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

// The choice of the partner radio buttons, in their index order.
enum class PartnerChoice { All = 0, Private = 1, Business = 2 };

struct AddressListFilter {
    // -1 all, 0 private, 1 business: the radio index minus 1, compared with PRIVAT.
    int partnerFilter = -1;
    bool onlyMarked = false;
    bool categoryFilterOn = false;
    std::string categoryFilterText; // at most 40 characters, Windows-1252

    void setPartnerChoice(PartnerChoice choice) { partnerFilter = static_cast<int>(choice) - 1; }
    // The combo's selected entry; "[ALLE]" switches the category filter off.
    void setCategoryChoice(const std::string& entry);

    // The table's current record is shown: not deleted, marked when asked,
    // KATEGORIE equal to the category byte for byte (case counts), PRIVAT
    // equal to the partner value.
    bool accepts(DbfTable& table) const;
    // No filter is on: every record that is not deleted is shown.
    bool acceptsEveryLiveRecord() const { return partnerFilter < 0 && !onlyMarked && !categoryFilterOn; }
};

inline constexpr const char* AllCategoriesEntry = "[ALLE]";
inline constexpr std::size_t CategoryFilterLimit = 40;

// The five column titles: private and business take the name labels of the
// entry form (FELD1/FELD2 or FELD4/FELD5 in "ADRESSVERWALTUNG", at most 14
// characters, default NAME1/NAME2); all takes "Name 1" and "Name 2".
std::array<std::string, 5> AddressListTitles(PartnerChoice choice);

// The field a sort button orders by (Command::SortByName1 ... SortByPhone:
// NAME1, NAME2, PLZ, ORT, TEL1); 0 for any other command.
int SortFieldOfCommand(int command);

// The fields the sort dialog offers, in field order (all but PRIVAT,
// ERFDATUM, INFO, FREI3 and NOTIZ, and never TAG).
std::vector<int> SortDialogFields();

// The question before an address is deleted.
std::string DeleteQuestion(const AddressRecord& address);

// The text search: marks every live record, in record order, that holds the
// text anywhere (memo included, ASCII letters without regard to case);
// deleted records stay as they are. progress(r + 1) after record r. The
// number of records marked; nothing happens for an empty text.
std::int32_t MarkRecordsContaining(DbfTable& table, const std::string& text,
                                   const std::function<void(double)>& progress);

} // namespace orvita

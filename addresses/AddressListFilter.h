#pragma once

// What the address list decides without any widget: which records its grid
// shows, the titles of its columns, the sort field of each sort button and
// of the sort dialog, the delete question, and the text search. The window
// (AddressListWindow.h) only reads its controls into these and shows the
// results.

#include "database/AddressRecord.h"
#include "database/Categories.h"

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

// What a text search found in one pass over the table in record order:
// the live records holding the text anywhere (memo included, ASCII letters
// without regard to case) and the live records marked before, both in
// record order. complete is false when the pass was stopped.
struct TextSearchResult {
    std::vector<std::int32_t> hits;
    std::vector<std::int32_t> marked;
    bool complete = false;
};

// The search itself, reading the data file sequentially whatever the order;
// nothing is written. progress(records passed) is called now and then and
// stops the pass by returning false. An empty text finds nothing.
TextSearchResult FindRecordsContaining(DbfTable& table, const std::string& text,
                                       const std::function<bool(std::int32_t)>& progress = {});

// Marks the hits of a complete search; with clearOld the old marks outside
// the hits are taken off first. Records already as wanted are not written.
// progress(records written so far) as the writes go on. False when a write
// failed (the marks written before it stay).
bool ApplyTextSearch(DbfTable& table, const TextSearchResult& found, bool clearOld,
                     const std::function<void(std::int32_t)>& progress = {});

} // namespace orvita

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search field of the address list, without widgets: which live
// addresses hold the typed text in a name (NAME1, NAME2, NAME3), the town
// (ORT) or a phone number (TEL1 ... TEL4), and those addresses in the
// table's current order. Letters compare without regard to case (A-Z and
// the accented letters of Windows-1252, so "m\xFC" finds "M\xDCLLER"); nothing
// is written, marks are not touched.
//
// A keystroke must not cost a pass over the table: the searched fields of
// every record are read once into memory (one sequential pass, the first
// time a text is set) and the order of the controlling index once per order
// (a walk over its entries, no record read). Each text then looks only at
// that memory, and a text that extends the last one only at the last hits.
// The caches follow the table by its record count and controlling index;
// after a record is rewritten the owner calls forget() (the list does so
// on Command::RereadRecords), and until then holds() checks each shown row
// against the record itself, so a stale cache never shows a wrong row.

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class DbfIndex;
class DbfTable;

class AddressSearch {
public:
    // The text to look for (Windows-1252); "" ends the search. Leaves the
    // table's cursor where it was.
    void setText(DbfTable& table, const std::string& text);
    const std::string& text() const { return text_; }
    bool active() const { return !text_.empty(); }

    // The hits in the table's order (the controlling index, else record order).
    const std::vector<std::int32_t>& hitsInOrder() const { return ordered_; }
    // Where record n stands among hitsInOrder(), -1 when it is no hit.
    std::int32_t positionOf(std::int32_t record) const;

    // The place among hitsInOrder() of the first hit at or after record in
    // the table's order; -1 when none follows.
    std::int32_t firstHitFrom(std::int32_t record) const;

    // Whether the table's current record holds the text now (read from the
    // record buffer, not from the cache).
    bool holds(const DbfTable& table) const;

    // Whether hitsInOrder() is in the table's current order (false once
    // another order is set or records were appended).
    bool inOrderOf(const DbfTable& table) const;

    // Drops what was read from the table; the next setText reads afresh.
    void forget();

    // The searched fields (numbers in ADRESSEN).
    static const std::vector<int>& SearchedFields();

private:
    void readTexts(DbfTable& table);
    void readOrder(DbfTable& table);
    void findHits(const std::string& folded, bool narrowing);
    void orderHits();

    std::string text_;
    std::string folded_;
    // The searched fields of record n, folded and joined by '\x01', lie in
    // texts_ from offsets_[n - 1] to offsets_[n]; a deleted record has none.
    std::string texts_;
    std::vector<std::uint32_t> offsets_;
    std::int32_t textsRecordCount_ = -1;
    // The records in index order, all entries (deleted ones too); empty in
    // record order. orderIndex_ and orderExpression_ say which order it is.
    std::vector<std::int32_t> order_;
    const DbfIndex* orderIndex_ = nullptr;
    std::string orderExpression_;
    bool orderRead_ = false;
    std::int32_t orderRecordCount_ = -1;
    // The hits in record order, and in the table's order with each one's place.
    std::vector<std::int32_t> hits_;
    std::vector<std::int32_t> ordered_;
    std::vector<std::int32_t> positions_; // by record number, -1 for no hit
};

// The text folded as the search compares it.
std::string FoldedForSearch(const std::string& text);

} // namespace orvita

// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/AddressSearch.h"

#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"

#include <algorithm>
#include <string_view>

namespace orvita {
namespace {

constexpr char FieldSeparator = '\x01';

// Lower case for A-Z and the capitals 0xC0-0xDE of Windows-1252 (not 0xD7,
// the multiplication sign), plus the three capitals it keeps elsewhere.
unsigned char folded(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A; // S with caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z with caron
    case 0x9F: return 0xFF; // Y with diaeresis
    default: return c;
    }
}

void appendFolded(std::string& out, std::string_view text) {
    for (char c : text)
        out.push_back(static_cast<char>(folded(static_cast<unsigned char>(c))));
}

// The searched fields of the table's current record as the cache holds
// them: each field's bytes in the record buffer, blanks at both ends left
// out (as FieldText trims), folded; straight from the buffer, since a
// million records are read so.
void appendRecordText(std::string& out, const DbfTable& table) {
    const std::vector<unsigned char>& record = table.RecordBuffer();
    const std::vector<DbfField>& fields = table.Fields();
    for (int n : AddressSearch::SearchedFields()) {
        if (n >= 1 && n <= static_cast<int>(fields.size())) {
            const DbfField& field = fields[static_cast<std::size_t>(n - 1)];
            std::size_t begin = field.offset;
            std::size_t end = std::min<std::size_t>(begin + field.length, record.size());
            while (begin < end && record[begin] == ' ')
                ++begin;
            while (end > begin && record[end - 1] == ' ')
                --end;
            for (std::size_t i = begin; i < end; ++i)
                out.push_back(static_cast<char>(folded(record[i])));
        }
        out.push_back(FieldSeparator);
    }
}

} // namespace

std::string FoldedForSearch(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    appendFolded(out, text);
    return out;
}

const std::vector<int>& AddressSearch::SearchedFields() {
    // NAME1, NAME2, NAME3, ORT, TEL1 ... TEL4.
    static const std::vector<int> fields{6, 7, 8, 12, 14, 15, 16, 17};
    return fields;
}

void AddressSearch::forget() {
    texts_.clear();
    texts_.shrink_to_fit();
    offsets_.clear();
    offsets_.shrink_to_fit();
    textsRecordCount_ = -1;
    order_.clear();
    order_.shrink_to_fit();
    orderRead_ = false;
    orderIndex_ = nullptr;
    orderExpression_.clear();
    orderRecordCount_ = -1;
    // The hits stay valid as positions; the next text finds them afresh.
    folded_.clear();
}

std::int32_t AddressSearch::positionOf(std::int32_t record) const {
    if (record < 1 || static_cast<std::size_t>(record) >= positions_.size())
        return -1;
    return positions_[static_cast<std::size_t>(record)];
}

std::int32_t AddressSearch::firstHitFrom(std::int32_t record) const {
    if (ordered_.empty())
        return -1;
    if (!orderIndex_) {
        const auto at = std::lower_bound(ordered_.begin(), ordered_.end(), record);
        return at == ordered_.end() ? -1 : static_cast<std::int32_t>(at - ordered_.begin());
    }
    // In memory, no record read: the record's place in the order, then on to a hit.
    const auto at = std::find(order_.begin(), order_.end(), record);
    for (auto it = at; it != order_.end(); ++it)
        if (const std::int32_t place = positionOf(*it); place >= 0)
            return place;
    return -1;
}

bool AddressSearch::holds(const DbfTable& table) const {
    if (!active())
        return true;
    std::string own;
    appendRecordText(own, table);
    return own.find(folded_.empty() ? FoldedForSearch(text_) : folded_) != std::string::npos;
}

bool AddressSearch::inOrderOf(const DbfTable& table) const {
    return orderRead_ && orderIndex_ == table.ControllingIndex() && orderRecordCount_ == table.RecordCount() &&
           orderExpression_ == (orderIndex_ ? orderIndex_->Expression() : std::string());
}

void AddressSearch::readTexts(DbfTable& table) {
    const std::int32_t count = table.RecordCount();
    texts_.clear();
    offsets_.assign(static_cast<std::size_t>(count) + 1, 0);
    std::int32_t filled = 0; // records whose end offset is set
    const auto fillUpTo = [&](std::int32_t record) {
        while (filled < record)
            offsets_[static_cast<std::size_t>(++filled)] = static_cast<std::uint32_t>(texts_.size());
    };
    table.ForEachLiveRecord([&] {
        const std::int32_t record = table.RecordNo();
        fillUpTo(record - 1);
        appendRecordText(texts_, table);
        fillUpTo(record);
    });
    fillUpTo(count);
    textsRecordCount_ = count;
}

void AddressSearch::readOrder(DbfTable& table) {
    order_.clear();
    DbfIndex* index = table.ControllingIndex();
    orderIndex_ = index;
    orderExpression_ = index ? index->Expression() : std::string();
    orderRecordCount_ = table.RecordCount();
    orderRead_ = true;
    if (!index)
        return;
    order_.reserve(static_cast<std::size_t>(table.RecordCount()));
    const std::int32_t current = table.RecordNo();
    if (index->IndexSkip(DbfTable::MoveFirst) != 0)
        index->SkipWhile([this](const unsigned char*, std::int32_t record) {
            order_.push_back(record);
            return true;
        });
    // The index cursor follows the table's record again.
    if (current >= 1)
        table.GoToRecord(current);
    else
        table.MoveTo(DbfTable::MoveFirst);
}

void AddressSearch::findHits(const std::string& folded, bool narrowing) {
    const auto holdsAt = [&](std::int32_t record) {
        const std::size_t begin = offsets_[static_cast<std::size_t>(record - 1)];
        const std::size_t end = offsets_[static_cast<std::size_t>(record)];
        return std::string_view(texts_).substr(begin, end - begin).find(folded) != std::string_view::npos;
    };
    if (narrowing) {
        std::erase_if(hits_, [&](std::int32_t record) { return !holdsAt(record); });
        return;
    }
    hits_.clear();
    // One search over the whole text, then each hit mapped to its record.
    const std::string_view all(texts_);
    std::size_t from = 0;
    while ((from = all.find(folded, from)) != std::string_view::npos) {
        const auto next = std::upper_bound(offsets_.begin(), offsets_.end(), static_cast<std::uint32_t>(from));
        const auto record = static_cast<std::int32_t>(next - offsets_.begin());
        hits_.push_back(record);
        from = offsets_[static_cast<std::size_t>(record)];
    }
}

void AddressSearch::orderHits() {
    for (std::int32_t record : ordered_)
        if (static_cast<std::size_t>(record) < positions_.size())
            positions_[static_cast<std::size_t>(record)] = -1;
    positions_.resize(offsets_.size(), -1);
    ordered_.clear();
    if (order_.empty() && !orderIndex_) {
        ordered_ = hits_;
    } else {
        for (std::int32_t record : hits_)
            positions_[static_cast<std::size_t>(record)] = 0;
        for (std::int32_t record : order_)
            if (record >= 1 && static_cast<std::size_t>(record) < positions_.size() &&
                positions_[static_cast<std::size_t>(record)] == 0) {
                positions_[static_cast<std::size_t>(record)] = -2; // taken: an entry named twice counts once
                ordered_.push_back(record);
            }
        // A hit the index does not name (a damaged or stale index) still
        // shows, after the others, rather than not at all.
        for (std::int32_t record : hits_) {
            if (positions_[static_cast<std::size_t>(record)] == 0)
                ordered_.push_back(record);
            positions_[static_cast<std::size_t>(record)] = -1;
        }
    }
    for (std::size_t i = 0; i < ordered_.size(); ++i)
        positions_[static_cast<std::size_t>(ordered_[i])] = static_cast<std::int32_t>(i);
}

void AddressSearch::setText(DbfTable& table, const std::string& text) {
    text_ = text;
    if (text.empty()) {
        for (std::int32_t record : ordered_)
            if (static_cast<std::size_t>(record) < positions_.size())
                positions_[static_cast<std::size_t>(record)] = -1;
        ordered_.clear();
        hits_.clear();
        folded_.clear();
        return;
    }
    const std::string folded = FoldedForSearch(text);
    const bool sameTexts = textsRecordCount_ == table.RecordCount();
    if (!sameTexts)
        readTexts(table);
    if (!inOrderOf(table))
        readOrder(table);
    const bool narrowing = sameTexts && !folded_.empty() && folded.find(folded_) != std::string::npos;
    // The byte that joins the fields is no text anyone searches for.
    if (folded.find(FieldSeparator) != std::string::npos)
        hits_.clear();
    else
        findHits(folded, narrowing);
    folded_ = folded;
    orderHits();
}

} // namespace orvita

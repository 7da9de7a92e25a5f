#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/NdxKey.h"
#include "util/NumberText.h"
#include "util/Texts.h"

#include <algorithm>

#include "engine/EngineErrors.h"
#include "engine/FileCommit.h"

namespace orvita {

namespace {
// Byte order after folding a-z to upper case: negative, 0 or positive.
int compareFolded(const std::string& a, const std::string& b) {
    const std::string ua = UpperAscii(a);
    const std::string ub = UpperAscii(b);
    const std::size_t n = std::min(ua.size(), ub.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(ua[i]);
        const auto cb = static_cast<unsigned char>(ub[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ua.size() == ub.size())
        return 0;
    return ua.size() < ub.size() ? -1 : 1;
}
// Whether a Locate for text may seek instead of walking: the blank-padded
// key order then agrees with the walk's comparison of trimmed texts for
// every key the walk passes (no byte below a blank, no blank at its end,
// no longer than the field).
bool seekable(const std::string& text, int fieldLength) {
    if (text.empty() || static_cast<int>(text.size()) > fieldLength || text.back() == ' ')
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}
} // namespace

namespace {
// Whether [begin, end) contains wanted (already upper case), a-z folded.
// Candidates are found by their first byte in either case, so most bytes
// cost one comparison.
bool containsFolded(const char* begin, const char* end, const std::string& wanted) {
    const std::size_t length = wanted.size();
    if (length == 0)
        return true;
    if (static_cast<std::size_t>(end - begin) < length)
        return false;
    const char upper = wanted[0];
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    for (const char* at = begin; at + length <= end; ++at) {
        if (*at != upper && *at != lower)
            continue;
        std::size_t i = 1;
        while (i < length && FoldAscii(at[i]) == wanted[i])
            ++i;
        if (i == length)
            return true;
    }
    return false;
}
} // namespace

bool DbfTable::Contains(const std::string& text) {
    const std::string wanted = UpperAscii(text);
    if (wanted.empty())
        return FieldCount() > 0; // the empty text stands in every field
    // A date shows as digits and dots (a minus at most): a text with any
    // other character cannot stand in one, and the dates need not be made.
    const bool datesMayHold = wanted.find_first_not_of("0123456789.-") == std::string::npos;
    for (int n = 1; n <= FieldCount(); ++n) {
        const DbfField& field = fields_[static_cast<std::size_t>(n - 1)];
        if (field.type == dbf::TypeMemo || field.type == dbf::TypeDate) {
            if (field.type == dbf::TypeDate && !datesMayHold)
                continue;
            const std::string candidate = field.type == dbf::TypeMemo ? ReadMemo(FieldLong(n)) : FieldDisplayText(n);
            if (containsFolded(candidate.data(), candidate.data() + candidate.size(), wanted))
                return true;
            continue;
        }
        // Other fields are searched where they lie in the buffer, blanks at
        // either end left out as FieldText leaves them out.
        const char* begin = reinterpret_cast<const char*>(recordBuffer_.data() + field.offset);
        const char* end = begin + field.length;
        while (begin < end && *begin == ' ')
            ++begin;
        while (end > begin && end[-1] == ' ')
            --end;
        if (containsFolded(begin, end, wanted))
            return true;
    }
    return false;
}

std::optional<std::int32_t> DbfTable::LocateThroughIndex(int n, std::int32_t startRecord, const std::string& text) {
    DbfIndex* index = ControllingIndex();
    const DbfField* field = FieldAt(n);
    if (!index || !field || index->IsNumeric() || field->type == dbf::TypeNumber || field->type == dbf::TypeDate ||
        field->length > index->KeyLength() || recordCount_ == 0 ||
        UpperAscii(TrimBlanks(index->Expression())) != fieldNames_[static_cast<std::size_t>(n - 1)])
        return std::nullopt;
    if (!GoToRecord(startRecord) || index->CurrentRecord() != recordNo_)
        return std::nullopt;
    // The walk's steps, taken on the index alone: each entry's key is the
    // field's bytes as stored, so FieldText is the key without its blanks,
    // and the records need not be read until the walk ends.
    const auto compareKey = [&] {
        const std::string& key = index->CurrentKey();
        return compareFolded(text, TrimBlanks(key.substr(0, static_cast<std::size_t>(field->length))));
    };
    std::int32_t result = startRecord;
    int order = compareFolded(text, FieldText(n));
    const int step = order < 0 ? MovePrevious : MoveNext;
    // Forward, the entries before the first key not smaller than text fail
    // the walk's test and need not be passed one by one, once the keys no
    // longer begin with a blank or a byte below (those sort first, and their
    // trimmed texts do not follow the key order): the keys are in the walk's
    // own order then (a-z folded, blank-padded). From the sought entry the
    // cursor goes back over any entries the test passes (keys with bytes
    // below a blank sort before their blank-padded equals) to the last that
    // fails, which is never before the entry it left.
    bool sought = order <= 0 || !seekable(text, field->length);
    for (;;) {
        if (step == MovePrevious)
            result = index->CurrentRecord();
        if (!sought && !index->CurrentKey().empty() && static_cast<unsigned char>(index->CurrentKey()[0]) > ' ') {
            sought = true;
            if (index->SeekNotSmaller(text) == 0)
                index->IndexSkip(MoveLast);
            while (!index->AtEnd() && compareKey() <= 0)
                index->IndexSkip(MovePrevious);
            if (index->AtEnd())
                return std::nullopt;
            result = index->CurrentRecord();
        }
        index->IndexSkip(step);
        if (index->AtEnd())
            break;
        order = compareKey();
        if (step == MoveNext)
            result = index->CurrentRecord();
        if (step == MovePrevious ? order >= 0 : order <= 0)
            break;
    }
    // Where the walk leaves the table: on the record it stopped at, or, at
    // either end, on the last record it read, past the end.
    const bool ranOff = index->AtEnd();
    if (!ReadRecord(index->CurrentRecord()))
        return std::nullopt;
    atEnd_ = ranOff;
    return result;
}

std::int32_t DbfTable::Locate(int n, std::int32_t startRecord, const std::string& text) {
    if (const std::optional<std::int32_t> located = LocateThroughIndex(n, startRecord, text))
        return *located;
    GoToRecord(startRecord);
    std::int32_t result = startRecord;
    int order = compareFolded(text, FieldText(n));
    if (order < 0) {
        int status;
        do {
            result = recordNo_;
            status = MoveTo(MovePrevious);
            order = compareFolded(text, FieldText(n));
        } while (status == MoveOk && order < 0);
    } else {
        int status;
        do {
            status = MoveTo(MoveNext);
            order = compareFolded(text, FieldText(n));
            result = recordNo_;
        } while (status == MoveOk && order > 0);
    }
    return result;
}

bool DbfTable::CollectNumberMatches(DbfIndex& index, int n, std::int32_t value, std::size_t wanted,
                                    std::vector<std::int32_t>& matches) {
    // FieldLong truncates toward zero, so a record whose field reads as value
    // has a key above value - 1 and below value + 1.
    const double below = static_cast<double>(value) + 1;
    std::int32_t record = index.SeekNotSmaller(NumberText(static_cast<std::int64_t>(value) - 1));
    while (record != 0 && !index.AtEnd() && matches.size() < wanted) {
        const std::string& key = index.CurrentKey();
        if (key.size() < 8 || ndx::DecodeNumber(reinterpret_cast<const unsigned char*>(key.data())) >= below)
            break;
        if (!ReadRecord(record))
            return false;
        if (!isDeleted_ && FieldLong(n) == value) {
            matches.push_back(record);
            if (matches.size() >= wanted)
                break;
        }
        record = index.IndexSkip(MoveNext);
    }
    return true;
}

std::optional<bool> DbfTable::FindLongThroughIndex(int n, std::int32_t value) {
    DbfIndex* index = ControllingIndex();
    const DbfField* field = FieldAt(n);
    if (!index || !field || recordCount_ == 0 || !index->IsNumeric() || field->type != dbf::TypeNumber ||
        UpperAscii(TrimBlanks(index->Expression())) != fieldNames_[static_cast<std::size_t>(n - 1)])
        return std::nullopt;
    // The first live match in key order is the one the walk from First would
    // find; the index cursor is left on its entry.
    std::vector<std::int32_t> matches;
    if (!CollectNumberMatches(*index, n, value, 1, matches))
        return std::nullopt;
    if (!matches.empty()) {
        atEnd_ = false;
        return true;
    }
    // Not found: end where the walk ends, past the last entry with its
    // record in the buffer.
    MoveTo(MoveLast);
    MoveTo(MoveNext);
    return false;
}

DbfIndex* DbfTable::NumberIndexFor(int n, bool withControlling) {
    const DbfField* field = FieldAt(n);
    if (!field || field->type != dbf::TypeNumber || recordCount_ == 0 || state_ == TableState::Closed)
        return nullptr;
    const auto onField = [&](const DbfIndex& index) {
        return index.IsNumeric() &&
               UpperAscii(TrimBlanks(index.Expression())) == fieldNames_[static_cast<std::size_t>(n - 1)];
    };
    // Only orders this object built and keeps current are trusted so; an
    // index opened from a file may be older than the table.
    if (withControlling && indexes_.ControllingIsKept() && ControllingIndex() && onField(*ControllingIndex()))
        return ControllingIndex();
    // A kept order on the field is current as the lookup would be: no
    // private index is built beside it.
    for (const auto& kept : indexes_.Kept())
        if (onField(*kept))
            return kept.get();
    const DbfIndex* lookup = indexes_.Lookup();
    if (lookup && (indexes_.LookupField() != n || lookup->WriteFailed()))
        ReleaseLookup();
    if (!indexes_.Lookup() && !BuildLookup(n))
        return nullptr;
    return indexes_.Lookup();
}

void DbfTable::DistrustNumberIndex(DbfIndex* numbers) {
    // The controlling index stays the order; it answers searches again only
    // when it is built anew.
    if (numbers == indexes_.Lookup())
        ReleaseLookup();
    else if (numbers != ControllingIndex())
        indexes_.Drop(numbers);
}

std::optional<bool> DbfTable::FindLongThroughLookup(int n, std::int32_t value) {
    DbfIndex* numbers = NumberIndexFor(n, false);
    if (!numbers)
        return std::nullopt;
    const auto distrust = [&] { DistrustNumberIndex(numbers); };
    // Two live matches are one too many: which one the walk meets first
    // depends on the order, so the walk decides.
    std::vector<std::int32_t> matches;
    if (!CollectNumberMatches(*numbers, n, value, 2, matches)) {
        distrust();
        return std::nullopt;
    }
    if (matches.size() > 1)
        return std::nullopt;
    if (matches.empty()) {
        MoveTo(MoveLast);
        MoveTo(MoveNext);
        return false;
    }
    // The only match is what the walk finds in any order; reading it through
    // the normal path puts the controlling index's cursor on its entry.
    const std::int32_t match = matches.front();
    if (!GoToRecord(match) || recordNo_ != match || isDeleted_ || FieldLong(n) != value) {
        distrust(); // it disagrees with the table: never trust it again
        return std::nullopt;
    }
    return true;
}

bool DbfTable::BuildLookup(int n) {
    ReleaseLookup();
    const DbfField* field = FieldAt(n);
    if (!field || field->type != dbf::TypeNumber || state_ == TableState::Closed)
        return false;
    auto index = std::make_unique<DbfIndex>();
    const std::string name = FieldName(n);
    if (!index->Create(baseName_ + "$" + name, name, dbf::TypeNumber, field->length)) {
        RemoveFile(index->FileName());
        return false;
    }
    // Every record gets an entry, deleted ones too, read raw from the file
    // many at a time so the buffer and the cursor are not disturbed; the key
    // is the field's bytes as stored, as KeyValue gives them.
    const std::int64_t perRead = std::max<std::int64_t>(1, BuildReadBytes / recordLength_);
    std::vector<unsigned char> chunk(static_cast<std::size_t>(perRead * recordLength_));
    bool whole = true;
    for (std::int32_t r = 1; whole && r <= recordCount_;) {
        const std::int64_t wanted = std::min<std::int64_t>(perRead, recordCount_ - r + 1);
        const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(r - 1) * recordLength_;
        const BufferedFile::Transfer t = dataFile_.ReadDirect(offset, chunk.data(), wanted * recordLength_);
        whole = t.status == 0 && t.records == wanted * recordLength_;
        for (std::int64_t i = 0; whole && i < wanted; ++i, ++r)
            index->AddBuildEntry(
                std::string_view(reinterpret_cast<const char*>(chunk.data() + i * recordLength_ + field->offset),
                                 field->length),
                r);
    }
    if (!whole || !index->FinishBuild() || index->WriteFailed()) {
        index->CloseIndex();
        RemoveFile(index->FileName());
        return false;
    }
    indexes_.SetLookup(std::move(index), n);
    return true;
}

bool DbfTable::FindLong(int n, std::int32_t value, bool continueSearch) {
    if (!continueSearch) {
        if (const std::optional<bool> found = FindLongThroughIndex(n, value))
            return *found;
        if (const std::optional<bool> found = FindLongThroughLookup(n, value))
            return *found;
    }
    if (!continueSearch && First() && FieldLong(n) == value)
        return true;
    while (Next()) {
        if (FieldLong(n) == value) {
            // One raw step back and forward again lands on the same record
            // and leaves an index cursor where a forward walk leaves it.
            MoveTo(MovePrevious);
            Next();
            return true;
        }
    }
    return false;
}

bool DbfTable::FindNummer(std::int32_t value, bool continueSearch) { return FindLong(1, value, continueSearch); }

std::int32_t DbfTable::CurrentNummer() {
    const int n = FieldNumber("NUMMER");
    return n > 0 ? FieldLong(n) : 0;
}

std::optional<std::int32_t> DbfTable::NextFreeNummerThroughIndex(std::int32_t start) {
    if (start < 1)
        return std::nullopt; // FieldLong truncates toward zero: 0 has two sides
    DbfIndex* numbers = NumberIndexFor(1, true);
    if (!numbers)
        return std::nullopt;
    if (freeAnswer_ != 0 && start >= freeFrom_ && start <= freeAnswer_) {
        MoveTo(MoveLast);
        MoveTo(MoveNext);
        return static_cast<std::int32_t>(freeAnswer_);
    }
    // A number c is taken when a live record's field reads as c, that is when
    // its key lies in [c, c + 1). The keys come in order, so one walk from
    // the first key of start on passes every candidate once: a key at or
    // above c + 1 shows c free. Whether a record is deleted comes from the
    // deletions the table knows, else from the record itself (which must
    // then agree with its key).
    std::int64_t candidate = start;
    bool trusted = true;
    if (numbers->SeekNotSmaller(NumberText(static_cast<std::int64_t>(start))) != 0) {
        numbers->SkipWhile([&](const unsigned char* key, std::int32_t record) {
            const double value = ndx::DecodeNumber(key);
            if (value >= static_cast<double>(candidate) + 1)
                return false;
            if (value < static_cast<double>(candidate))
                return true;
            bool deleted = false;
            if (const std::optional<bool> known = KnownDeleted(record)) {
                deleted = *known;
            } else if (!ReadRecord(record) || FieldLong(1) != candidate) {
                trusted = false; // it disagrees with the table
                return false;
            } else {
                deleted = isDeleted_;
            }
            return deleted || ++candidate <= INT32_MAX;
        });
    }
    if (!trusted) {
        DistrustNumberIndex(numbers);
        return std::nullopt;
    }
    // The cursor ends where a FindNummer that finds nothing ends.
    MoveTo(MoveLast);
    MoveTo(MoveNext);
    candidate = std::min<std::int64_t>(candidate, INT32_MAX);
    freeFrom_ = start;
    freeAnswer_ = candidate;
    return static_cast<std::int32_t>(candidate);
}

std::int32_t DbfTable::NextFreeNummer(std::int32_t start) {
    if (const std::optional<std::int32_t> free = NextFreeNummerThroughIndex(start))
        return *free;
    // The numbers are looked at a window of 65536 at a time: one walk over
    // the live records in the current order marks the numbers of the window
    // in use, and the first unmarked one is the answer. Memory stays the
    // same whatever the table's size, and a table numbered without gaps
    // needs one walk per 65536 addresses. Every walk ends where a search that
    // finds nothing ends (past the last record), so the cursor is left as a
    // failed FindNummer leaves it.
    constexpr std::int64_t Window = 65536;
    std::vector<bool> used(static_cast<std::size_t>(Window));
    for (std::int64_t low = start; low <= INT32_MAX; low += Window) {
        std::fill(used.begin(), used.end(), false);
        const auto mark = [&] {
            const std::int64_t number = FieldLong(1);
            if (number >= low && number < low + Window)
                used[static_cast<std::size_t>(number - low)] = true;
        };
        if (First()) {
            do
                mark();
            while (Next());
        } else {
            while (Next())
                mark();
        }
        for (std::int64_t i = 0; i < Window && low + i <= INT32_MAX; ++i)
            if (!used[static_cast<std::size_t>(i)])
                return static_cast<std::int32_t>(low + i);
    }
    return INT32_MAX;
}

std::string DbfTable::KeyValue(const std::string& expression) {
    std::string key;
    std::size_t begin = 0;
    while (begin <= expression.size()) {
        std::size_t end = expression.find('+', begin);
        if (end == std::string::npos)
            end = expression.size();
        const std::string term = expression.substr(begin, end - begin);
        std::string name = UpperAscii(term);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        const auto field = std::find(fieldNames_.begin(), fieldNames_.end(), name);
        if (field != fieldNames_.end()) {
            key += FieldRawText(static_cast<int>(field - fieldNames_.begin()) + 1);
        } else {
            const std::size_t first = term.find_first_not_of(' ');
            if (first != std::string::npos && term[first] == '"') {
                std::string literal = term.substr(first + 1);
                if (!literal.empty() && literal.back() == '"')
                    literal.pop_back();
                key += literal;
            } else {
                ReportEngineError(601, expression);
            }
        }
        begin = end + 1;
    }
    return key;
}

} // namespace orvita

/*
 * Builds criteria, tests a table's current record against them, and sets or clears marks in passes
 * over all records. MakeCriterion, called directly or through ParseCriterion, stores the table and
 * the field number once, so testing a record needs no lookup by name. MeetsCriterion reads
 * whatever record the table stands on, so GoToRecord must come before it. Each criterion reads
 * through its own table pointer, so it must be built on the same table object that the pass moves.
 */
#include "exchange/core/MarkingQuery.h"

#include "engine/DbfTable.h"
#include "util/NumberText.h"
#include "util/Texts.h"

namespace orvita {

namespace {

constexpr int NameColumn = 20;
constexpr int ValueColumn = 30;

// a-z folded, other bytes by their unsigned value.
int compareFolded(const std::string& a, const std::string& b) {
    // Only the common length is compared byte by byte; when that part is equal the shorter text
    // comes first, so "MEIER" is less than "MEIERS". Digits are compared as bytes too: "9" is
    // greater than "10".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Where char is signed, 0xC4 would be -60 and come before "A"; the cast puts it after "Z".
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool holds(QueryOperator op, int comparison) {
    switch (op) {
    case QueryOperator::Equal: return comparison == 0;
    case QueryOperator::NotEqual: return comparison != 0;
    case QueryOperator::Less: return comparison < 0;
    case QueryOperator::Greater: return comparison > 0;
    }
    return false;
}

void padTo(std::string& text, std::size_t column) {
    // A text already at the column or past it gets no blank. A criterion's name is cut to 15
    // characters, so at least five blanks stand before the operator.
    if (text.size() < column)
        text.append(column - text.size(), ' ');
}

} // namespace

const char* OperatorText(QueryOperator op) {
    switch (op) {
    case QueryOperator::Equal: return "=";
    case QueryOperator::NotEqual: return "<>";
    case QueryOperator::Less: return "<";
    case QueryOperator::Greater: return ">";
    }
    return "=";
}

std::vector<std::string> QueryFieldNames(const DbfTable& addresses) {
    std::vector<std::string> names;
    for (int n = 1; n <= 24 && n <= addresses.FieldCount(); ++n)
        if (n != 4 && n != 18)
            names.push_back(addresses.FieldName(n));
    return names;
}

QueryCriterion MakeCriterion(DbfTable& addresses, const std::string& name, const std::string& value, QueryOperator op) {
    QueryCriterion criterion;
    // Only the address is kept, so the table must outlive the criterion.
    criterion.table = &addresses;
    criterion.fieldName = name.substr(0, CriterionNameLimit);
    criterion.value = value.substr(0, CriterionValueLimit);
    criterion.op = op;
    criterion.fieldNumber = criterion.fieldName.empty() ? 0 : addresses.FieldNumber(criterion.fieldName);
    return criterion;
}

std::string CriterionLine(const QueryCriterion& criterion) {
    std::string line = criterion.fieldName;
    padTo(line, NameColumn);
    line += OperatorText(criterion.op);
    padTo(line, ValueColumn);
    return line + criterion.value;
}

bool MeetsCriterion(const QueryCriterion& criterion) {
    const DbfTable& table = *criterion.table;
    // Field numbers 0 and 1 both go on to the numeric comparison with field 1.
    if (criterion.fieldNumber > 1)
        return holds(criterion.op, compareFolded(table.FieldText(criterion.fieldNumber), criterion.value));
    // NUMMER in 32 bits: numbers past 32767 must not all compare as 32767.
    const std::int64_t number = table.FieldLong(1);
    const std::int64_t value = TextNumber(criterion.value);
    return holds(criterion.op, number < value ? -1 : (number > value ? 1 : 0));
}

bool MeetsCriteria(const std::vector<QueryCriterion>& criteria) {
    // An empty list is met by any record, which is why RunMarkingQuery returns before its pass
    // when there are no criteria.
    for (const QueryCriterion& criterion : criteria)
        if (!MeetsCriterion(criterion))
            return false;
    return true;
}

bool RunMarkingQuery(DbfTable& addresses, const std::vector<QueryCriterion>& criteria, PassProgress* progress) {
    const std::int32_t count = addresses.RecordCount();
    if (count == 0 || criteria.empty())
        return true;
    if (progress)
        progress->Begin("Abfrage wird ausgewertet!", count);
    bool written = true;
    // GoToRecord comes first because the other tests read the record it selects. A failed SetMark
    // ends the loop through written, yet Done and End still follow, so a progress that has begun
    // is closed.
    for (std::int32_t i = 1; i <= count && written; ++i) {
        // A record already marked stays as it is: rewriting it would change nothing.
        if (addresses.GoToRecord(i) && !addresses.IsDeleted() && !addresses.IsMarked() && MeetsCriteria(criteria))
            written = addresses.SetMark(1);
        if (progress)
            progress->Done(i);
    }
    if (progress)
        progress->End();
    return written;
}

bool ClearAllMarks(DbfTable& addresses, PassProgress* progress) {
    const std::int32_t count = addresses.RecordCount();
    if (count == 0)
        return true;
    // The literal is split because a hex escape takes in every hex digit after it: the c of "ckg"
    // would join \xFC. After \xE4 comes n, which is no hex digit.
    if (progress)
        progress->Begin("Abfrage wird r\xFC"
                        "ckg\xE4ngig gemacht!",
                        count);
    // Records already holding "0" stay as they are; a blank TAG (an imported
    // address) gets its "0" too.
    const int tag = addresses.FieldNumber("TAG");
    bool written = true;
    for (std::int32_t i = 1; i <= count && written; ++i) {
        if (addresses.GoToRecord(i) && !addresses.IsDeleted() &&
            (addresses.IsMarked() || (tag > 0 && addresses.FieldText(tag) != "0")))
            written = addresses.SetMark(0);
        if (progress)
            progress->Done(i);
    }
    if (progress)
        progress->End();
    return written;
}

std::int32_t CountMarked(DbfTable& addresses) {
    std::int32_t marked = 0;
    for (std::int32_t i = 1; i <= addresses.RecordCount(); ++i)
        if (addresses.GoToRecord(i) && !addresses.IsDeleted() && addresses.IsMarked())
            ++marked;
    return marked;
}

bool ParseCriterion(DbfTable& addresses, const std::string& text, QueryCriterion& criterion, std::string& problem) {
    const std::size_t at = text.find_first_of("=<>");
    if (at == std::string::npos || at == 0) {
        problem = "Kriterium \"" + text + "\": erwartet FELD=WERT, FELD<>WERT, FELD<WERT oder FELD>WERT";
        return false;
    }
    QueryOperator op = QueryOperator::Equal;
    std::size_t valueAt = at + 1;
    // The two-character operator is tested first: in "NAME<>X" at is 4 and the value starts at 6,
    // while the "<" branch would leave ">X" as the value.
    if (text.compare(at, 2, "<>") == 0) {
        op = QueryOperator::NotEqual;
        valueAt = at + 2;
    } else if (text[at] == '<') {
        op = QueryOperator::Less;
    } else if (text[at] == '>') {
        op = QueryOperator::Greater;
    }
    const std::string name = UpperAscii(text.substr(0, at));
    const std::string value = text.substr(valueAt);
    std::string offered;
    bool known = false;
    for (const std::string& field : QueryFieldNames(addresses)) {
        known = known || UpperAscii(field) == name;
        offered += (offered.empty() ? "" : " ") + field;
    }
    if (!known) {
        problem = "Kriterium \"" + text + "\": kein abfragbares Feld \"" + text.substr(0, at) +
                  "\" (m\xF6gliche Felder: " + offered + ")";
        return false;
    }
    // Checked here because MakeCriterion would cut a longer value silently.
    if (value.empty() || value.size() > CriterionValueLimit) {
        problem = "Kriterium \"" + text + "\": der Vergleichswert muss 1 bis 40 Zeichen lang sein";
        return false;
    }
    // criterion is written only on success; a refused text leaves the caller's criterion as it
    // was.
    criterion = MakeCriterion(addresses, name, value, op);
    return true;
}

} // namespace orvita

#pragma once

// Marking queries: criteria field-operator-value, all of which an address
// must meet to be marked, and the pass that removes every mark. Shared by the
// dialog "FILTER2DLG" and `orvita-cli mark`.
//
// A criterion on a field other than NUMMER compares the field's text (blanks
// trimmed) with the value, a-z folded to upper case and otherwise by byte
// value; on NUMMER, or on a name that is no field (FieldNumber 0), the number
// is compared numerically with the value read by TextNumber (0 when it is no
// number). Marks are only ever added: successive queries combine with "or",
// the criteria of one query with "and". Deleted records are never marked.

#include "exchange/core/PassProgress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

enum class QueryOperator { Equal = 0, NotEqual = 1, Less = 2, Greater = 3 };

inline constexpr std::size_t CriterionNameLimit = 15;
inline constexpr std::size_t CriterionValueLimit = 40;

struct QueryCriterion {
    DbfTable* table = nullptr; // not owned
    int fieldNumber = 0;
    std::string fieldName; // at most CriterionNameLimit characters
    std::string value;     // at most CriterionValueLimit characters, never empty
    QueryOperator op = QueryOperator::Equal;
};

// "=", "<>", "<", ">".
const char* OperatorText(QueryOperator op);

// The fields a criterion may name: fields 1..24 of the address table but
// ERFDATUM (4) and INFO (18), by the table's names, in field order.
std::vector<std::string> QueryFieldNames(const DbfTable& addresses);

// name and value cut to their limits; FieldNumber looked up on the table.
QueryCriterion MakeCriterion(DbfTable& addresses, const std::string& name, const std::string& value, QueryOperator op);

// The line of the criteria list: the name padded to 20 characters, the
// operator, blanks up to 30 characters, the value.
std::string CriterionLine(const QueryCriterion& criterion);

// Whether the current record of the criterion's table meets it.
bool MeetsCriterion(const QueryCriterion& criterion);
bool MeetsCriteria(const std::vector<QueryCriterion>& criteria);

// Marks every live record meeting all criteria. Nothing happens (and no
// progress is begun) for an empty table or no criteria. False when a mark
// could not be written (the pass stops there; marks set before it stay).
bool RunMarkingQuery(DbfTable& addresses, const std::vector<QueryCriterion>& criteria,
                     PassProgress* progress = nullptr);

// Removes the mark of every live record; nothing for an empty table. False
// when a record could not be written.
bool ClearAllMarks(DbfTable& addresses, PassProgress* progress = nullptr);

// Number of live marked records (moves the cursor).
std::int32_t CountMarked(DbfTable& addresses);

// A criterion as a script writes it: FIELD=VALUE, FIELD<>VALUE, FIELD<VALUE
// or FIELD>VALUE, the field one of QueryFieldNames in any letter case, the
// value not empty and at most CriterionValueLimit characters (Windows-1252).
// False with a German reason (Windows-1252) in problem.
bool ParseCriterion(DbfTable& addresses, const std::string& text, QueryCriterion& criterion, std::string& problem);

} // namespace orvita

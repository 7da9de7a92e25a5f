#pragma once

// The table TERMINE of one-off appointments and the mapping between its
// record buffer and an AppointmentRecord.

#include "database/AppointmentRecord.h"
#include "engine/DbfTable.h"

#include <string>
#include <vector>

namespace orvita {

class AppointmentTable : public DbfTable {
public:
    using DbfTable::DbfTable;

    // STATUS of the current record is 1.
    virtual bool IsDone();
    // STATUS of the current record is 2.
    bool IsReminderArmed();
    // WITHFILE of the current record is 1.
    bool HasDocument();
};

// The lists CreateTable takes for TERMINE.
std::vector<std::string> AppointmentFieldNames();
std::vector<std::string> AppointmentFieldCodes();

// The current record as an appointment; texts trimmed.
AppointmentRecord LoadAppointment(DbfTable& table);

// Puts the appointment into the record buffer; the caller appends, or
// positions with GoToRecord(RecordNo) first and then updates.
void StoreAppointment(const AppointmentRecord& record, DbfTable& table);

} // namespace orvita

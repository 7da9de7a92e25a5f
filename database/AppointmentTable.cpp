/*
 * Moves appointments between the table's record buffer and an AppointmentRecord, and tests the
 * status of the current record. Loading and storing look fields up by name, while the status tests
 * read by fixed number and so depend on the field order of the table.
 */
#include "database/AppointmentTable.h"

namespace orvita {

namespace {
// Field numbers of the status tests, which read by number.
constexpr int StatusField = 3;
// These numbers count from 1 in the order of AppointmentFieldNames: STATUS is third, WITHFILE
// sixth. Reordering that list without changing them would make the tests read other fields.
constexpr int WithFileField = 6;
} // namespace

bool AppointmentTable::IsDone() { return FieldInteger(StatusField) == StatusDone; }

bool AppointmentTable::IsReminderArmed() { return FieldInteger(StatusField) == StatusReminderArmed; }

bool AppointmentTable::HasDocument() { return FieldInteger(WithFileField) == 1; }

std::vector<std::string> AppointmentFieldNames() {
    return {"TERMIN", "MAHNER", "STATUS", "TEXT", "INFO", "WITHFILE", "FILE"};
}

// Parallel to AppointmentFieldNames, so the fourth code, A50, belongs to TEXT.
std::vector<std::string> AppointmentFieldCodes() { return {"A10", "A10", "S", "A50", "A255", "S", "A255"}; }

AppointmentRecord LoadAppointment(DbfTable& table) {
    AppointmentRecord r;
    r.RecordNo = table.RecordNo();
    r.Termin = table.FieldText(table.FieldNumber("TERMIN"));
    r.Mahner = table.FieldText(table.FieldNumber("MAHNER"));
    r.Status = table.FieldInteger(table.FieldNumber("STATUS"));
    r.Text = table.FieldText(table.FieldNumber("TEXT"));
    r.Info = table.FieldText(table.FieldNumber("INFO"));
    r.WithFile = table.FieldInteger(table.FieldNumber("WITHFILE"));
    r.File = table.FieldText(table.FieldNumber("FILE"));
    return r;
}

void StoreAppointment(const AppointmentRecord& r, DbfTable& table) {
    table.SetFieldText(table.FieldNumber("TERMIN"), r.Termin);
    table.SetFieldText(table.FieldNumber("MAHNER"), r.Mahner);
    table.SetFieldInteger(table.FieldNumber("STATUS"), r.Status);
    table.SetFieldText(table.FieldNumber("TEXT"), r.Text);
    table.SetFieldText(table.FieldNumber("INFO"), r.Info);
    table.SetFieldInteger(table.FieldNumber("WITHFILE"), r.WithFile);
    table.SetFieldText(table.FieldNumber("FILE"), r.File);
}

} // namespace orvita

#pragma once

// The open database: the three tables of the data directory and the periodic
// appointments. There is exactly one set in the program; windows, dialogs and
// queries reach it through the functions below and never own its data.
//
// Tables are nullptr while closed. OpenDatabase constructs them anew each time
// (closing whatever a previous, partly failed open left behind first);
// CloseDatabase destroys them and saves the periodic appointments.

#include "database/AddressTable.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "engine/DbfTable.h"

#include <cstdint>
#include <string>

namespace orvita {

AddressTable* addressTable();
DbfTable* categoryTable();
AppointmentTable* appointmentTable();
PeriodicCollection& periodicAppointments();

// Opens ADRESSEN, KATGORI and TERMINE of the data directory in this order,
// stopping at the first that is missing or not a dBASE III table, and loads
// PERTERM.STM in every case (a missing file gives an empty collection). True
// when all three tables are open.
//
// The data directory's lock (DataDirectoryLock) is held from here until
// CloseDatabase. When another process holds it, the user is told and nothing
// is opened or loaded; DatabaseRefusedInUse then says so until the next open.
bool OpenDatabase();
bool DatabaseRefusedInUse();

// Creates the three empty tables in the data directory (creating the
// directory when needed); a table that exists is left untouched with the
// engine's warning and the next one is created.
void CreateDatabase();

// Destroys the three tables (each writes its header update) and saves and
// releases the periodic appointments. Nothing happens when nothing is open.
void CloseDatabase();

// Puts a new KATGORI table in place of categoryTable (after the category list
// was rewritten), opened and ordered by its field.
void ReopenCategoryTable();

// The field the addresses are ordered by ("KUNDENSORTIERUNG", read by the
// frame at start); the address list and its sort dialog change it.
std::uint8_t AddressSortOrder();
void SetAddressSortOrder(std::uint8_t field);

} // namespace orvita

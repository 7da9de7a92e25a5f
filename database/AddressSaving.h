#pragma once

// The address entry window's rules without widgets: the checks before a
// save (number taken, first name line empty, duplicate check with its probe
// record), storing a new or a changed address with the presets and the
// number counter, deleting, and the clipboard text of an address. The window
// (AddressWindow.h) reads its controls into an AddressRecord, calls these and
// shows the messages; tests call them on real tables.

#include "database/AddressRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

class DbfTable;

// Whether the duplicate check runs ("KONTROLLE" of "DOUBLETTENKONTROLLE").
// Read from the settings file at its first use and kept for the program's
// run; the duplicate-check dialog sets it when confirmed.
bool DuplicateCheckOn();
void SetDuplicateCheckOn(bool on);
// Forgets the kept value, so the next DuplicateCheckOn() reads the file again.
void ForgetDuplicateCheckSetting();

inline constexpr const char* DuplicateCheckSection = "DOUBLETTENKONTROLLE";
inline constexpr const char* ClipboardSection = "ZWISCHENABLAGE";

// "FELDZAHL" and "FELD"1 ... "FELD"n of a section (at most 14 characters each).
std::vector<std::string> ReadChosenFields(std::string_view section);

// Whether another live address equals the one at record position recordNo in
// every field chosen for the duplicate check (whole texts, a-z folded to
// upper case, every other byte exact). False when no field is chosen. Moves
// the cursor.
bool IsDuplicate(DbfTable& table, std::int32_t recordNo);

enum class AddressCheck { Ok, NumberExists, NameEmpty, Duplicate };

// The message of a failed check (Windows-1252).
const char* AddressCheckMessage(AddressCheck check);
inline constexpr const char* DuplicateCaption = "Doublettenkontrolle";

// The checks before a save. A new address whose number exists, or with an
// empty NAME1, fails at once. With the duplicate check on, a new address is
// appended as a probe, compared by IsDuplicate and deleted again whatever
// the answer; the deleted probe stays in the file until packing.
AddressCheck CheckAddress(DbfTable& table, const AddressRecord& address, bool isNew, bool duplicateCheck);

// Stores the address. A new one is appended unless its number exists (false,
// nothing written); then address is reloaded (it learns its record number),
// the presets of "ADRESSVERWALTUNG" are written (KATEGORIE as shownCategory,
// "[ALLE]" included) and "ADRESSNUMMER" := its number + 1. With exactly two
// records the table is closed, opened and ordered by sortOrder again. A
// stored address is found by its number and rewritten (false when it is
// gone or the write failed).
bool SaveAddress(DbfTable& table, AddressRecord& address, bool isNew, const std::string& shownCategory, int sortOrder);

// The highest address number the entry form holds (six digits).
inline constexpr std::int32_t AddressNumberMaximum = 999999;
inline constexpr const char* NoFreeAddressNumberMessage = "Keine freie Adressnummer mehr!";

// The first number from start on (start at least 1) that no live address
// holds, within 1..maximum; when every number from start to the maximum is
// taken, the first free one below start. nullopt when every number up to
// the maximum is taken. Moves the cursor.
std::optional<std::int32_t> FreeAddressNumberFrom(DbfTable& table, std::int32_t start,
                                                  std::int32_t maximum = AddressNumberMaximum);

// The number a new address is offered: "ADRESSNUMMER" of "NUMMERNKREISE"
// (default 1, at least 1), or, when a live address holds it (tables copied
// from elsewhere come without the counter), the next free number as
// FreeAddressNumberFrom gives it. nullopt when no number is free. Moves the
// cursor.
std::optional<std::int32_t> ProposedAddressNumber(DbfTable& table);

// Deletes the live address with that number; false when there is none.
bool DeleteAddressNumber(DbfTable& table, std::int32_t number);

// The clipboard text of the stored address with that number: each field
// chosen under "ZWISCHENABLAGE", in order, as FieldDisplayText followed by
// CR LF; empty when the settings choose no field. Without "FELDZAHL" in the
// settings (none chosen yet) the postal address (PostalAddressText). nullopt
// when no address has that number.
std::optional<std::string> ClipboardText(DbfTable& table, std::int32_t number);

// The address as it goes on a letter, each line followed by CR LF, empty
// lines left out: salutation; a private person's first and family name on
// one line (Name 2, Name 1), a business's Name 1 and Name 2 on a line each;
// Name 3; the street, or the post-office box when there is no street;
// postcode and town; the country unless it is empty or "D".
std::string PostalAddressText(const AddressRecord& address);

} // namespace orvita

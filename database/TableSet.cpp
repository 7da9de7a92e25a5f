#include "database/TableSet.h"

#include "database/AddressFields.h"
#include "database/Categories.h"
#include "database/DataDirectory.h"
#include "database/DataDirectoryLock.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/CreateTable.h"
#include "engine/EngineErrors.h"
#include "engine/FileCommit.h"
#include "engine/PackCommit.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/UserInteraction.h"

#include <memory>

namespace orvita {

namespace {
struct TableSetState {
    std::unique_ptr<AddressTable> addresses;
    std::unique_ptr<DbfTable> categories;
    std::unique_ptr<AppointmentTable> appointments;
    PeriodicCollection periodic;
    bool periodicLoaded = false;
    // A PERTERM.STM that did not read cleanly, and the copy it is kept as
    // before the first save rewrites it.
    std::string periodicKeptFrom;
    std::string periodicKeptAs;
    std::uint8_t AddressSortOrder = 1;
    DataDirectoryLock lock;
    bool refusedInUse = false;
};

TableSetState& state() {
    static TableSetState s;
    return s;
}

template <typename Table> void destroy(std::unique_ptr<Table>& table) {
    if (table) {
        table->Destroy();
        table.reset();
    }
}

// Constructs and opens one table; false (and no table) when its file is
// missing, refused or cannot be opened.
template <typename Table> bool openTable(const std::string& base, std::unique_ptr<Table>& table) {
    // A pack that a crash interrupted is finished (or undone) before the
    // table is looked for: its data file may be waiting under its new name.
    FinishInterruptedPack(base);
    if (!TableExists(base))
        return false;
    auto candidate = std::make_unique<Table>(base);
    if (!candidate->IsUsable() || !candidate->Open())
        return false;
    table = std::move(candidate);
    return true;
}

// The data directory's contents are personal: a directory other users can
// reach is pointed out once, when the database in it is first opened.
void hintAtExposedDirectory(const std::string& directory) {
    static std::string hinted;
    if (directory == hinted || !OthersCanReach(directory))
        return;
    hinted = directory;
    ReportEngineMessage("Das Datenverzeichnis\r\n" + directory +
                            "\r\nist f\xFCr andere Benutzer lesbar. Adressen und Termine sind pers\xF6nliche "
                            "Daten; mit \"chmod 700\" auf das Verzeichnis bleiben sie Ihnen vorbehalten.",
                        "Hinweis");
}
// Saves the periodic appointments; a damaged file they were read from is
// copied aside first, and stays as it is when that fails.
void savePeriodic(TableSetState& s) {
    if (!s.periodicKeptFrom.empty()) {
        if (CopyToNewFile(s.periodicKeptFrom, s.periodicKeptAs) != 0) {
            ReportEngineMessage(s.periodicKeptAs + "\r\nkonnte nicht angelegt werden; " + s.periodicKeptFrom +
                                    " bleibt unver\xE4ndert.",
                                "Fehler!");
            return;
        }
        s.periodicKeptFrom.clear();
        s.periodicKeptAs.clear();
    }
    SavePeriodicAppointments(s.periodic);
}

void loadPeriodic(TableSetState& s, const std::string& path) {
    s.periodicKeptFrom.clear();
    s.periodicKeptAs.clear();
    const PeriodicLoadStatus status = LoadPeriodicAppointments(path, s.periodic);
    s.periodicLoaded = true;
    if (status == PeriodicLoadStatus::Damaged) {
        s.periodicKeptFrom = path;
        s.periodicKeptAs = DamagedCopyName(path);
        ReportEngineMessage(path +
                                "\r\nist besch\xE4"
                                "digt; die periodischen Termine wurden gelesen, soweit es "
                                "ging. Vor dem n\xE4"
                                "chsten Speichern wird der jetzige Stand gesichert unter:\r\n" +
                                s.periodicKeptAs,
                            WarningCaption);
    } else if (status == PeriodicLoadStatus::NotARegularFile) {
        ReportEngineMessage(path + "\r\nist keine gew\xF6hnliche Datei; periodische Termine werden nicht gelesen.",
                            WarningCaption);
    }
}
} // namespace

AddressTable* addressTable() { return state().addresses.get(); }
DbfTable* categoryTable() { return state().categories.get(); }
AppointmentTable* appointmentTable() { return state().appointments.get(); }
PeriodicCollection& periodicAppointments() { return state().periodic; }

bool OpenDatabase() {
    TableSetState& s = state();
    // What a previous open left behind goes first; only a collection that
    // belonged to an open database is saved on the way.
    const bool wasOpen = s.addresses && s.categories && s.appointments;
    destroy(s.addresses);
    destroy(s.categories);
    destroy(s.appointments);
    if (wasOpen && s.periodicLoaded)
        savePeriodic(s);
    s.periodic = PeriodicCollection();
    s.periodicLoaded = false;
    s.lock.Release();
    s.refusedInUse = false;

    const std::string directory = DataDirectory();
    // Another program on these files would write past us (a pack replacing
    // the files under our feet): open nothing, not even PERTERM.STM, which
    // closing would write. A directory without tables gets no lock file.
    if (TableExists(directory + AddressTableName) &&
        s.lock.Acquire(directory, LockKind::Exclusive) == LockResult::HeldElsewhere) {
        s.refusedInUse = true;
        CurrentUserInteraction().ShowMessage(
            {DataDirectoryInUseText(directory) + "\r\nEs werden keine Daten ge\366ffnet.", WarningCaption,
             MessageIcon::Stop, MessageButtons::Ok, nullptr});
        return false;
    }
    bool result = openTable(directory + AddressTableName, s.addresses);
    result = result && openTable(directory + CategoryTableName, s.categories);
    result = result && openTable(directory + AppointmentTableName, s.appointments);

    loadPeriodic(s, ExistingOrGivenName(directory + PeriodicFileName));
    if (result)
        hintAtExposedDirectory(directory);
    return result;
}

void CreateDatabase() {
    const std::string directory = DataDirectory();
    MakeDirectories(directory);
    CreateTable(directory + AddressTableName, AddressFieldNames(), AddressFieldCodes());
    CreateTable(directory + CategoryTableName, CategoryFieldNames(), CategoryFieldCodes());
    CreateTable(directory + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
}

void CloseDatabase() {
    TableSetState& s = state();
    destroy(s.addresses);
    destroy(s.categories);
    destroy(s.appointments);
    if (s.periodicLoaded)
        savePeriodic(s);
    s.periodic = PeriodicCollection();
    s.periodicLoaded = false;
    s.lock.Release();
}

bool DatabaseRefusedInUse() { return state().refusedInUse; }

void ReopenCategoryTable() {
    TableSetState& s = state();
    const std::string base = s.categories ? s.categories->BaseName() : DataDirectory() + CategoryTableName;
    destroy(s.categories);
    openTable(base, s.categories);
    if (s.categories)
        s.categories->SetOrder(1);
}

std::uint8_t AddressSortOrder() { return state().AddressSortOrder; }
void SetAddressSortOrder(std::uint8_t field) { state().AddressSortOrder = field; }

} // namespace orvita

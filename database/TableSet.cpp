#include "database/TableSet.h"

#include "database/AddressFields.h"
#include "database/Categories.h"
#include "database/DataDirectory.h"
#include "database/DataDirectoryLock.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/CreateTable.h"
#include "engine/EngineErrors.h"
#include "engine/PackCommit.h"
#include "platform/FileNames.h"
#include "platform/UserInteraction.h"

#include <memory>
#include <sys/stat.h>

namespace orvita {

namespace {
struct TableSetState {
    std::unique_ptr<AddressTable> addresses;
    std::unique_ptr<DbfTable> categories;
    std::unique_ptr<AppointmentTable> appointments;
    PeriodicCollection periodic;
    bool periodicLoaded = false;
    std::uint8_t addressSortOrder = 1;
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

bool makeDirectories(const std::string& directory) {
    std::string path;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        path += directory[i];
        if (directory[i] == '/' && path.size() > 1)
            ::mkdir(path.c_str(), 0755);
    }
    struct stat st {};
    return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
        SavePeriodicAppointments(s.periodic);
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
        userInteraction().showMessage({DataDirectoryInUseText(directory) + "\r\nEs werden keine Daten ge\366ffnet.",
                                       WarningCaption, MessageIcon::Stop, MessageButtons::Ok, nullptr});
        return false;
    }
    bool result = openTable(directory + AddressTableName, s.addresses);
    result = result && openTable(directory + CategoryTableName, s.categories);
    result = result && openTable(directory + AppointmentTableName, s.appointments);

    LoadPeriodicAppointments(ExistingOrGivenName(directory + PeriodicFileName), s.periodic);
    s.periodicLoaded = true;
    return result;
}

void CreateDatabase() {
    const std::string directory = DataDirectory();
    makeDirectories(directory);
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
        SavePeriodicAppointments(s.periodic);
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

std::uint8_t addressSortOrder() { return state().addressSortOrder; }
void setAddressSortOrder(std::uint8_t field) { state().addressSortOrder = field; }

} // namespace orvita

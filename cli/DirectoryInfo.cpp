#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"

#include "database/DataDirectory.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "database/PeriodicRules.h"
#include "engine/DbfTable.h"
#include "engine/PackCommit.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "util/NumberText.h"

namespace orvita::cli {

// info DIR: the three tables of a data directory with their counts, then the
// periodic appointments, each as the list line followed by its rule. A table
// waiting for the rest of an interrupted pack is not read: its counts would
// be those of the old file.
int RunDirectoryInfo(const std::string& directory, std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    const std::string dir = WithClosingSlash(directory);
    DataDirectoryLock lock;
    LockDataDirectory(dir, Access::Read, lock, err);
    // The path is the file system's bytes, the rest Windows-1252.
    out << ForTerminal("Datenverzeichnis: " + dir) << '\n';
    std::string text;
    bool complete = true;
    bool unfinishedPack = false;
    for (const char* name : {AddressTableName, CategoryTableName, AppointmentTableName}) {
        text += "  " + std::string(name) + ": ";
        if (HasUnfinishedPack(dir + name)) {
            text += "Komprimieren wurde abgebrochen, nicht gelesen\n";
            unfinishedPack = true;
            continue;
        }
        if (!TableExists(dir + name)) {
            text += "fehlt\n";
            complete = false;
            continue;
        }
        DbfTable table(dir + name);
        if (!table.IsUsable() || !table.Open()) {
            text += "nicht lesbar\n";
            complete = false;
            continue;
        }
        text += NumberText(table.RecordCount()) +
                " Datens\xE4tze (davon gel\xF6scht: " + NumberText(CountDeleted(table)) + ")\n";
        table.Close();
    }
    PeriodicCollection periodic;
    const PeriodicLoadStatus status = LoadPeriodicAppointments(ExistingOrGivenName(dir + PeriodicFileName), periodic);
    text += "  Periodische Termine: " + NumberText(periodic.Count()) +
            (status == PeriodicLoadStatus::Damaged ? " (Datei besch\344digt, gelesen soweit m\xF6glich)" : "") + "\n";
    for (int i = 0; i < periodic.Count(); ++i) {
        const PeriodicAppointment& record = *periodic.At(i);
        text += "    " + PeriodicListLine(record);
        if (const auto rule = RuleText(record))
            text += "  (" + *rule + ")";
        text += "\n";
    }
    out << Say(text);
    if (unfinishedPack)
        err << Say("Ein Komprimieren wurde abgebrochen; orvita-cli pack oder der n\344chste Start von ORVITA "
                   "f\xFChrt es zu Ende.")
            << '\n';
    return complete && !unfinishedPack && status != PeriodicLoadStatus::Damaged && messages.Count() == 0 ? ExitOk
                                                                                                         : ExitFailed;
}

} // namespace orvita::cli

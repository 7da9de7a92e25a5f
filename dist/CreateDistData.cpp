// orvita-dist-data DIRECTORY: creates the three empty tables of a database in
// DIRECTORY with the program's own table creation, so a distribution ships
// exactly what the first start expects. Used by `make dist`.
#include "database/DataDirectory.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvita-dist-data DIRECTORY\n");
        return 2;
    }
    // The settings hold an absolute data directory, as the program's own do.
    const std::string directory =
        orvita::WithClosingSlash(std::filesystem::absolute(argv[1]).lexically_normal().string());
    // The table set finds its directory through the settings; a scratch
    // config directory keeps the user's own settings out of it.
    std::string scratch = (std::filesystem::temp_directory_path() / "orvita-dist-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        std::perror("orvita-dist-data");
        return 1;
    }
    bool ok = false;
    {
        const orvita::ScopedConfigDirectory config(scratch);
        orvita::SettingsFile::WriteString("OPTIONEN", "DATENPFAD", directory);
        orvita::CreateDatabase();
        ok = orvita::TableExists(directory + orvita::AddressTableName) &&
             orvita::TableExists(directory + orvita::CategoryTableName) &&
             orvita::TableExists(directory + orvita::AppointmentTableName);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!ok) {
        std::fprintf(stderr, "orvita-dist-data: the tables could not be created in %s\n", directory.c_str());
        return 1;
    }
    return 0;
}

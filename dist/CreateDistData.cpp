// orvita-dist-data DIRECTORY: creates the three empty tables of a database in
// DIRECTORY with the program's own table creation, so a distribution ships
// exactly what the first start expects. Used by `make dist`. --help prints
// the usage; any other argument starting with '-' is refused (after "--"
// a directory may start with one).
#include "database/DataDirectory.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage = "usage: orvita-dist-data [--] DIRECTORY\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "orvita-dist-data: unknown option %s\n%s", argument.c_str(), Usage);
            return 2;
        }
    }
    if (operands.size() != 1 || operands[0].empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // The settings hold an absolute data directory, as the program's own do.
    const std::string directory =
        orvita::WithClosingSlash(std::filesystem::absolute(operands[0]).lexically_normal().string());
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

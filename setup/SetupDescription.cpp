#include "setup/SetupDescription.h"

#include "platform/ProfileFile.h"
#include "util/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvita::setup {
namespace {

constexpr std::size_t settingsNameLimit = 19;
constexpr std::size_t groupNameLimit = 39;
constexpr std::size_t groupItemLimit = 59;

std::vector<std::string> fileList(const ProfileFile& file, const char* section, std::size_t limit,
                                  const char* defaultName) {
    std::vector<std::string> names;
    const int count = SettingsFile::ReadInt(file, section, "DATEIEN", 0);
    for (int i = 1; i <= count; ++i)
        names.push_back(
            SettingsFile::ReadString(file, section, SettingsFile::NumberedKey("DATEI", i), defaultName, limit + 1));
    return names;
}

bool readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

SetupDescription ReadSetupDescription(const std::string& path) {
    const ProfileFile file(path);
    SetupDescription d;
    d.found = readable(path);
    d.targetName = SettingsFile::ReadString(file, "OPTIONEN", "ZIELVERZEICHNIS", "DEFAULT", FileNameLimit + 1);
    d.totalBytes = SettingsFile::ReadLong(file, "OPTIONEN", "GROESSE", 10000);
    d.settingsFileName =
        SettingsFile::ReadString(file, "OPTIONEN", "INIFILENAME", "DEFAULT.INI", settingsNameLimit + 1);
    d.programFiles = fileList(file, "PROGRAMM", FileNameLimit, "");
    d.windowsFiles = fileList(file, "WINDOWS", FileNameLimit, "");
    d.dataFiles = fileList(file, "DATEN", FileNameLimit, "");
    d.groupName = SettingsFile::ReadString(file, "PROGMANGRUPPEN", "GRUPPE", "DEFAULT", groupNameLimit + 1);
    d.groupItems = fileList(file, "PROGMANGRUPPEN", groupItemLimit, "DEFAULT");
    return d;
}

} // namespace orvita::setup

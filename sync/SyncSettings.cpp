#include "sync/SyncSettings.h"

#include "util/SettingsFile.h"

#include <QByteArray>

namespace orvita {

namespace {

// The settings file holds Windows-1252; these UTF-8 texts go in
// percent-encoded, so an ASCII name or URL reads as it is.
constexpr std::size_t ValueLimit = 2048;

std::string read(const char* key) {
    const std::string stored = SettingsFile::ReadString(SyncSection, key, "", ValueLimit);
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(stored)).toStdString();
}

bool write(const char* key, const std::string& value) {
    return SettingsFile::WriteString(
        SyncSection, key, QByteArray::fromStdString(value).toPercentEncoding(":/?#[]@!$&'()*+,;=~").toStdString());
}

} // namespace

SyncSettings ReadSyncSettings() { return {read("URL"), read("BENUTZER"), read("ADRESSBUCH"), read("KALENDER")}; }

bool WriteSyncSettings(const SyncSettings& s) {
    return write("URL", s.url) && write("BENUTZER", s.user) && write("ADRESSBUCH", s.addressBook) &&
           write("KALENDER", s.calendar);
}

std::string SecretKey(const SyncSettings& s) { return "abgleich:" + s.user + "@" + s.url; }

} // namespace orvita

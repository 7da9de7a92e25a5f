/*
 * Carries a SyncSettings to and from its section of the settings file. Texts go through read and
 * write, which undo and apply the same percent-encoding, while the two switches are plain
 * integers. The fingerprint's form is checked on reading only; the writing functions store what
 * they are given.
 */
#include "sync/SyncSettings.h"

#include "util/SettingsFile.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>

namespace orvita {

namespace {

// The settings file holds Windows-1252; these UTF-8 texts go in
// percent-encoded, so an ASCII name or URL reads as it is.
constexpr std::size_t ValueLimit = 2048;

std::string read(const char* key) {
    const std::string stored = SettingsFile::ReadString(SyncSection, key, "", ValueLimit);
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(stored)).toStdString();
}

// The listed characters stay readable. The percent sign is not among them and becomes %25, so
// decoding in read cannot mistake it for an escape; a UTF-8 "ö" is stored as %C3%B6.
bool write(const char* key, const std::string& value) {
    return SettingsFile::WriteString(
        SyncSection, key, QByteArray::fromStdString(value).toPercentEncoding(":/?#[]@!$&'()*+,;=~").toStdString());
}

bool isFingerprint(const std::string& text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

} // namespace

SyncSettings ReadSyncSettings() {
    SyncSettings s{read("URL"), read("BENUTZER"), read("ADRESSBUCH"), read("KALENDER")};
    s.atStart = SettingsFile::ReadInt(SyncSection, "BEIMSTART", 0) == 1;
    s.atExit = SettingsFile::ReadInt(SyncSection, "BEIMBEENDEN", 0) == 1;
    // Anything but a fingerprint pins nothing.
    const std::string pin = QByteArray::fromStdString(read("ZERTIFIKAT")).toLower().toStdString();
    if (isFingerprint(pin))
        s.pinnedFingerprint = pin;
    return s;
}

// The chain stops at the first failure, so false can leave earlier values already written. An
// empty fingerprint is written too, replacing a former pin.
bool WriteSyncSettings(const SyncSettings& s) {
    return write("URL", s.url) && write("BENUTZER", s.user) && write("ADRESSBUCH", s.addressBook) &&
           write("KALENDER", s.calendar) && SettingsFile::WriteInt(SyncSection, "BEIMSTART", s.atStart ? 1 : 0) &&
           SettingsFile::WriteInt(SyncSection, "BEIMBEENDEN", s.atExit ? 1 : 0) &&
           write("ZERTIFIKAT", s.pinnedFingerprint);
}

bool WritePinnedFingerprint(const std::string& fingerprint) { return write("ZERTIFIKAT", fingerprint); }

std::string SecretKey(const SyncSettings& s) { return "abgleich:" + s.user + "@" + s.url; }

} // namespace orvita

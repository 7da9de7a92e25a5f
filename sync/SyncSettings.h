#pragma once

// What the sync keeps in ORVITA.INI, section "ABGLEICH": the server's URL
// ("URL"), the user name ("BENUTZER") and the chosen collections' URLs
// ("ADRESSBUCH", "KALENDER"; empty: that kind is not synced), whether the
// program syncs when it starts ("BEIMSTART") and when the user closes it
// ("BEIMBEENDEN"), 1 or 0 (missing: 0), and the SHA-256 fingerprint of a
// server certificate the user confirmed although the system does not trust
// it ("ZERTIFIKAT", hex; not a secret). Never the password: that lives in the
// desktop's secret store (SecretStore.h).

#include <string>

namespace orvita {

inline constexpr const char* SyncSection = "ABGLEICH";

struct SyncSettings {
    std::string url, user, addressBook, calendar; // UTF-8
    bool atStart = false, atExit = false;
    std::string pinnedFingerprint = {}; // lower-case hex, "" when none was confirmed

    bool Complete() const { return !url.empty() && !user.empty() && (!addressBook.empty() || !calendar.empty()); }
};

SyncSettings ReadSyncSettings();
bool WriteSyncSettings(const SyncSettings& settings);
// Keeps the fingerprint the user confirmed for the server.
bool WritePinnedFingerprint(const std::string& fingerprint);

// The secret store's key for the password of that user on that server.
std::string SecretKey(const SyncSettings& settings);

} // namespace orvita

#pragma once

// What the sync keeps in ORVITA.INI, section "ABGLEICH": the server's URL
// ("URL"), the user name ("BENUTZER") and the chosen collections' URLs
// ("ADRESSBUCH", "KALENDER"; empty: that kind is not synced). Never the
// password: that lives in the desktop's secret store (SecretStore.h).

#include <string>

namespace orvita {

inline constexpr const char* SyncSection = "ABGLEICH";

struct SyncSettings {
    std::string url, user, addressBook, calendar; // UTF-8

    bool Complete() const { return !url.empty() && !user.empty() && (!addressBook.empty() || !calendar.empty()); }
};

SyncSettings ReadSyncSettings();
bool WriteSyncSettings(const SyncSettings& settings);

// The secret store's key for the password of that user on that server.
std::string SecretKey(const SyncSettings& settings);

} // namespace orvita

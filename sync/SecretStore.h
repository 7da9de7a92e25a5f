#pragma once

// The sync password in the desktop's secret store (the Secret Service over
// D-Bus, through QtKeychain), under the service "ORVITA". Never written
// anywhere else: without a secret store the program keeps it for the
// session only (SessionPassword) and says that it cannot keep it.
// Each call waits for the store in a local event loop.

#include <QString>

#include <optional>
#include <string>

namespace orvita {

struct SecretResult {
    bool ok = false;
    QString password; // when read
    QString error;    // the store's words when not ok
};

SecretResult ReadSecret(const std::string& key);
SecretResult WriteSecret(const std::string& key, const QString& password);

// A password typed this session, by key (memory only).
std::optional<QString> SessionPassword(const std::string& key);
void SetSessionPassword(const std::string& key, const QString& password);

} // namespace orvita

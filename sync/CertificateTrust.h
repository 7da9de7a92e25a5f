#pragma once

// A server certificate the system does not trust (self-signed, or from an
// authority the system does not know) is trusted only after the user
// compared its SHA-256 fingerprint and said yes; the fingerprint is then kept
// in ORVITA.INI (SyncSettings.h) and pinned in every later connection. A
// server that shows another certificate than the confirmed one is asked
// about again, with a warning that this may be an attack.

#include <QString>

#include <string>

class QWidget;

namespace orvita {

// "AB:CD:…", the way servers and browsers show a fingerprint.
QString FingerprintText(const QString& hex);

// Asks through the user-interaction seam; true when the user trusts it.
// confirmedBefore: the fingerprint confirmed for the server before (hex),
// or "".
bool AskToTrustCertificate(QWidget* owner, const QString& fingerprint, const std::string& confirmedBefore);

} // namespace orvita

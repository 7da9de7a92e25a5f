/*
 * Formats certificate fingerprints and asks the user whether to trust one. AskToTrustCertificate
 * chooses between a plain question and a warning, depending on whether a fingerprint was confirmed
 * before; both show the value through FingerprintText, broken into lines. The answer is returned
 * to the caller and not stored here.
 */
#include "sync/CertificateTrust.h"

#include "frame/Messages.h"

namespace orvita {

namespace {

// Sixteen pairs to a line: a SHA-256 fingerprint takes two lines.
std::string shown(const QString& hex) {
    const QString text = FingerprintText(hex);
    std::string lines;
    // A pair takes three characters with its colon, so 48 steps over sixteen pairs and 47 leaves
    // out the last colon. 64 hex digits make 95 characters, with lines starting at 0 and 48.
    for (int at = 0; at < text.size(); at += 48)
        lines += "\r\n" + text.mid(at, 47).toStdString();
    return lines;
}

} // namespace

QString FingerprintText(const QString& hex) {
    QString text;
    // A single digit left over at the end is dropped.
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        if (!text.isEmpty())
            text += u':';
        text += hex.mid(i, 2).toUpper();
    }
    return text;
}

bool AskToTrustCertificate(QWidget* owner, const QString& fingerprint, const std::string& confirmedBefore) {
    std::string text;
    MessageIcon icon = MessageIcon::Question;
    if (confirmedBefore.empty()) {
        text = "Der Server weist sich mit einem Zertifikat aus, dem dieses System nicht vertraut (etwa einem selbst "
               "ausgestellten).\r\n\r\nSHA-256-Fingerabdruck:" +
               shown(fingerprint) +
               "\r\n\r\nVergleichen Sie ihn mit dem Fingerabdruck, den der Server zeigt. Soll ORVITA diesem "
               "Zertifikat vertrauen?";
    } else {
        icon = MessageIcon::Exclamation;
        text = "Achtung: Der Server weist sich mit einem anderen Zertifikat aus als dem, dem Sie vertraut haben. "
               "Das kann ein neues Zertifikat des Servers sein, aber auch ein Angriff auf die Verbindung."
               "\r\n\r\nNeuer SHA-256-Fingerabdruck:" +
               shown(fingerprint) +
               "\r\n\r\nBisheriger Fingerabdruck:" + shown(QString::fromStdString(confirmedBefore)) +
               "\r\n\r\nVertrauen Sie dem neuen Zertifikat nur, wenn Sie sicher sind, dass der Server es "
               "verwendet. Soll ORVITA ihm vertrauen?";
    }
    // Any answer but Yes counts as no trust.
    return messageBox(owner, text, "Zertifikat des Servers", icon, MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace orvita

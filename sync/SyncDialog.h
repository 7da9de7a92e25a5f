#pragma once

// "ABGLEICHDLG" ("Abgleich mit einem Server", Optionen -> "Abgleich…"):
// "Ser&ver-Adresse:" (101), "&Benutzername:" (102), "&Kennwort:" (103),
// "Sa&mmlungen suchen" (104) runs the discovery from the URL and fills
// "A&dressbuch:" (105) and "Kal&ender:" (106) (each with "(nicht
// abgleichen)" first), "Beim &Start abgleichen" (108), "Beim Bee&nden
// abgleichen" (109), what was found or went wrong in 107, "&Ok" (1),
// "&Abbrechen" (2), help (704). OK writes URL, user and the chosen
// collections to ORVITA.INI (SyncSettings.h) and the password to the secret
// store; without one, for this session only, and says so. A certificate the
// system does not trust is asked about while searching (CertificateTrust.h);
// the fingerprint confirmed goes to ORVITA.INI with OK, and only for the
// server it was confirmed for.

#include "sync/Discovery.h"
#include "sync/SyncSettings.h"

#include <QDialog>

class QComboBox;

#include <memory>

namespace Ui {
class ABGLEICHDLG;
}

namespace orvita {

class SyncDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncDialog(QWidget* parent);
    ~SyncDialog() override;

    void accept() override;
    // Runs the dialog modally; true when OK stored the settings.
    static bool run(QWidget* parent);

    SyncSettings settings() const;

private:
    void find();
    void fill(QComboBox* list, const std::vector<DavCollection>& found, const std::string& chosen);

    std::unique_ptr<Ui::ABGLEICHDLG> ui_;
    SyncSettings stored_;
    QString pin_;       // the confirmed fingerprint
    QString pinOrigin_; // of the server it belongs to ("https://host:port")
};

} // namespace orvita

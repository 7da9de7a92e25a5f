/*
 * Lets the user enter the server, login and collections, and stores them on OK. The constructor
 * fills the fields from the saved settings, find asks the server and refills the two lists, and
 * accept writes what settings() gathers. A certificate fingerprint is kept together with the
 * origin it was confirmed for, so that it is not carried over to another server. Until accept,
 * everything lives in the dialog only.
 */
#include "sync/SyncDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "sync/CertificateTrust.h"
#include "sync/SecretStore.h"
#include "ui_ABGLEICHDLG.h"

#include <QApplication>

namespace orvita {

namespace {

const char* const Caption = "Abgleich";
const QString NotSynced = QStringLiteral("(nicht abgleichen)");

// Reduces an address to scheme, host and port; the path does not matter. A missing port becomes
// 443 for https and 80 otherwise, so an https address with and without :443 compares equal.
QString originOf(const QString& url) {
    const QUrl parsed(url.trimmed());
    return parsed.scheme() + QStringLiteral("://") + parsed.host() + u':' +
           QString::number(parsed.port(parsed.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

SyncDialog::SyncDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ABGLEICHDLG>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    stored_ = ReadSyncSettings();
    ui_->urlField->setText(QString::fromStdString(stored_.url));
    ui_->userField->setText(QString::fromStdString(stored_.user));
    // Nothing has been searched yet, so each list offers only "(nicht abgleichen)" and the stored
    // collection. Pressing OK without a search thus keeps the choice.
    fill(ui_->addressBookList, {}, stored_.addressBook);
    fill(ui_->calendarList, {}, stored_.calendar);
    ui_->atStartBox->setChecked(stored_.atStart);
    ui_->atExitBox->setChecked(stored_.atExit);
    pin_ = QString::fromStdString(stored_.pinnedFingerprint);
    pinOrigin_ = originOf(QString::fromStdString(stored_.url));
    if (!stored_.url.empty()) {
        const SecretResult secret = ReadSecret(SecretKey(stored_));
        // The store comes first here; the session password only stands in when the store cannot be
        // read.
        if (secret.ok)
            ui_->passwordField->setText(secret.password);
        else if (const auto session = SessionPassword(SecretKey(stored_)))
            ui_->passwordField->setText(*session);
    }
    connect(ui_->findButton, &QPushButton::clicked, this, &SyncDialog::find);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "ABGLEICHDLG"); });
}

SyncDialog::~SyncDialog() = default;

// Item data holds the URL, empty for "(nicht abgleichen)". A chosen URL the server did not list is
// appended, so a search does not drop it. With three found and nothing chosen, index 1 is
// selected; with none found, index 0.
void SyncDialog::fill(QComboBox* list, const std::vector<DavCollection>& found, const std::string& chosen) {
    list->clear();
    list->addItem(NotSynced, QString());
    bool listed = false;
    for (const DavCollection& c : found) {
        const QString url = c.url.toString();
        list->addItem(c.displayName.isEmpty() ? c.url.path() : c.displayName + " (" + c.url.path() + ")", url);
        listed |= url.toStdString() == chosen;
    }
    if (!chosen.empty() && !listed)
        list->addItem(QString::fromStdString(chosen), QString::fromStdString(chosen));
    // The chosen one; nothing chosen yet, the first found.
    const int at = chosen.empty() ? -1 : list->findData(QString::fromStdString(chosen));
    list->setCurrentIndex(at >= 0 ? at : (found.empty() ? 0 : 1));
}

void SyncDialog::find() {
    const QUrl url(ui_->urlField->text().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty()) {
        ui_->statusLabel->setText(QStringLiteral("Die Server-Adresse muss mit https:// oder http:// beginnen."));
        return;
    }
    // A fingerprint confirmed for another server pins nothing here.
    if (originOf(url.toString()) != pinOrigin_)
        pin_.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DavClient client(ui_->userField->text().trimmed(), ui_->passwordField->text(), pin_);
    Discovery found = Discover(client, url);
    // The normal cursor must be back before the certificate question appears.
    QApplication::restoreOverrideCursor();
    if (found.failure == DavFailure::Certificate && !found.certificateFingerprint.isEmpty() &&
        AskToTrustCertificate(this, found.certificateFingerprint, pin_.toStdString())) {
        // The confirmed fingerprint is saved only with accept; cancelling the dialog drops it. The
        // search then runs once more with the new pin.
        pin_ = found.certificateFingerprint;
        pinOrigin_ = originOf(url.toString());
        client.SetPinnedFingerprint(pin_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        found = Discover(client, url);
        QApplication::restoreOverrideCursor();
    }
    // A failed search leaves both lists as they were.
    if (!found.ok) {
        ui_->statusLabel->setText(QStringLiteral("Nichts gefunden: ") + found.problem);
        return;
    }
    // The current choice is copied into a string before fill clears the list, so it can be
    // selected again afterwards.
    fill(ui_->addressBookList, found.addressBooks, ui_->addressBookList->currentData().toString().toStdString());
    fill(ui_->calendarList, found.calendars, ui_->calendarList->currentData().toString().toStdString());
    ui_->statusLabel->setText(QStringLiteral("Gefunden: Adressb\u00fccher %1, Kalender %2.")
                                  .arg(found.addressBooks.size())
                                  .arg(found.calendars.size()));
}

SyncSettings SyncDialog::settings() const {
    SyncSettings s;
    s.url = ui_->urlField->text().trimmed().toStdString();
    s.user = ui_->userField->text().trimmed().toStdString();
    s.addressBook = ui_->addressBookList->currentData().toString().toStdString();
    s.calendar = ui_->calendarList->currentData().toString().toStdString();
    s.atStart = ui_->atStartBox->isChecked();
    s.atExit = ui_->atExitBox->isChecked();
    // If the address was changed to another origin after the confirmation, the fingerprint is left
    // out.
    if (originOf(ui_->urlField->text()) == pinOrigin_)
        s.pinnedFingerprint = pin_.toStdString();
    return s;
}

void SyncDialog::accept() {
    const SyncSettings s = settings();
    // An empty address passes and is saved. The returns below keep the dialog open with what was
    // typed.
    if (!s.url.empty() && QUrl(QString::fromStdString(s.url)).host().isEmpty()) {
        warn(this, "Die Server-Adresse muss mit https:// oder http:// beginnen.");
        return;
    }
    if (!WriteSyncSettings(s)) {
        warn(this, "Die Einstellungen lassen sich nicht in ORVITA.INI schreiben.");
        return;
    }
    const QString password = ui_->passwordField->text();
    // An empty field writes nothing, so a password already in the store stays there.
    if (!password.isEmpty()) {
        // Set before the store is tried, so the next sync has the password even if the write
        // fails.
        SetSessionPassword(SecretKey(s), password);
        const SecretResult written = WriteSecret(SecretKey(s), password);
        if (!written.ok)
            messageBox(this,
                       "Es gibt keinen Schl\xFCsselbund, der das Kennwort sicher aufbewahren kann. ORVITA merkt es "
                       "sich bis zum Programmende und fragt beim n\xE4"
                       "chsten Start wieder danach.",
                       Caption, MessageIcon::Information, MessageButtons::Ok);
    }
    QDialog::accept();
}

// True only after accept has saved, so a caller can read the settings again at once.
bool SyncDialog::run(QWidget* parent) {
    SyncDialog dialog(parent);
    return RunDialog(dialog) == QDialog::Accepted;
}

} // namespace orvita

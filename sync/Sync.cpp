/*
 * Runs one sync from start to report and ties it to the frame's commands, start and closing.
 * SyncNow checks the database and settings, gets a password, then probes and syncs the address
 * book and the calendar in turn over one DavClient. That client carries the cancel, the time limit
 * and the pinned certificate through the whole run. The outcome gathers in one Windows-1252
 * report, and the occasion decides whether it is shown.
 */
#include "sync/Sync.h"

#include "database/DataDirectory.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/StatusWindow.h"
#include "sync/CertificateTrust.h"
#include "sync/CollectionSync.h"
#include "sync/SecretStore.h"
#include "sync/SyncDialog.h"
#include "sync/SyncSettings.h"
#include "widgets/ProgressDialog.h"
#include "widgets/UiText.h"

#include <QDateTime>
#include <QInputDialog>
#include <QPushButton>

namespace orvita {

namespace {

const char* const Caption = "Abgleich";

// Holds the one prompt in use, which SetPasswordPrompt replaces for the whole program. An empty
// optional means the user cancelled, which differs from an empty password.
PasswordPrompt& prompt() {
    static PasswordPrompt current = [](QWidget* owner, const QString& user) -> std::optional<QString> {
        bool ok = false;
        const QString typed = QInputDialog::getText(owner, QStringLiteral("Abgleich"),
                                                    QStringLiteral("Kennwort f\u00fcr %1 auf dem Server:").arg(user),
                                                    QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return typed;
    };
    return current;
}

// Looks in the session first, then the secret store, then asks. A password typed here is kept for
// the session only; writing it to the store is left to the settings dialog.
std::optional<QString> password(MainFrame& frame, const SyncSettings& settings) {
    const std::string key = SecretKey(settings);
    if (const auto session = SessionPassword(key))
        return session;
    const SecretResult secret = ReadSecret(key);
    if (secret.ok && !secret.password.isEmpty()) {
        SetSessionPassword(key, secret.password);
        return secret.password;
    }
    const auto typed = prompt()(&frame, QString::fromStdString(settings.user));
    if (typed)
        SetSessionPassword(key, *typed);
    return typed;
}

// A German text for a message box: Windows-1252, a character it lacks as "?".
std::string messageText(const QString& text) {
    std::string win1252;
    if (fromUiText(text, win1252))
        return win1252;
    return text.toLatin1().toStdString();
}

// One paragraph of the report, such as "Termine: 2 hochgeladen, 0 geholt, 1 hier gelöscht, 0 auf
// dem Server gelöscht". The counts also appear when the sync broke off, since that much may
// already have been done.
std::string countsLine(const char* what, const SyncSummary& s) {
    std::string line = std::string(what) + std::to_string(s.uploaded) + " hochgeladen, " +
                       std::to_string(s.downloaded) + " geholt, " + std::to_string(s.deletedHere) +
                       " hier gel\xF6scht, " + std::to_string(s.deletedThere) + " auf dem Server gel\xF6scht";
    for (const std::string& title : s.conflicts)
        line += "\r\nKonflikt, beide Fassungen behalten: " + title;
    if (s.deletionsHeld > 0)
        line += "\r\n" + std::to_string(s.deletionsHeld) + " L\xF6schungen nicht ausgef\xFChrt";
    if (!s.ok)
        line += "\r\nAbgebrochen: " + messageText(s.problem);
    return line;
}

} // namespace

void SetPasswordPrompt(PasswordPrompt replacement) { prompt() = std::move(replacement); }

void SyncNow(MainFrame& frame, const SyncHooks& hooks, SyncOccasion occasion) {
    const bool asked = occasion == SyncOccasion::Asked;
    if (asked ? !frame.requireOpenDatabase() : !frame.databaseOpen())
        return;
    SyncSettings settings = ReadSyncSettings();
    if (!settings.Complete()) {
        if (!asked || !SyncDialog::run(&frame))
            return;
        settings = ReadSyncSettings();
        if (!settings.Complete())
            return;
    }
    // Leaving without a password ends the sync quietly, whatever the occasion. All the early
    // returns come before hooks.before, so neither hook runs for a sync that does not start.
    const std::optional<QString> secret = password(frame, settings);
    if (!secret)
        return;
    if (hooks.before)
        hooks.before();

    DavClient client(QString::fromStdString(settings.user), *secret,
                     QString::fromStdString(settings.pinnedFingerprint));
    if (occasion == SyncOccasion::AtExit)
        client.SetDeadline(ExitSyncLimit);
    ProgressDialog progress(occasion == SyncOccasion::AtExit ? "Abgleich vor dem Beenden" : "Abgleich mit dem Server",
                            &frame, ProgressCancel::Offered);
    // The click reaches the client directly, without waiting for the next progress call. The
    // client is declared before the dialog and so outlives the button that refers to it.
    QObject::connect(progress.cancelButton(), &QPushButton::clicked, [&client] { client.Cancel(); });
    SyncOptions options;
    options.conflictDate = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
    options.progress = [&](int done, int total) {
        progress.SetTotal(total);
        progress.SetDone(done);
        if (progress.WasCancelled())
            client.Cancel();
    };
    // Any answer other than Yes counts as no.
    options.confirmDeletions = [&](int count) {
        return messageBox(&frame,
                          "Beim Abgleich w\xFCrden " + std::to_string(count) +
                              " Eintr\xE4ge gel\xF6scht (hier oder auf dem Server).\r\nSollen sie gel\xF6scht werden?",
                          Caption, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
    };
    std::string report = "Abgleich beendet.";
    bool failed = false, needsTheUser = false;
    // The url members refer into settings, which must therefore outlive this table.
    const struct {
        CollectionKind kind;
        const std::string& url;
        const char* what;
    } kinds[] = {{CollectionKind::Addresses, settings.addressBook, "Adressen: "},
                 {CollectionKind::Calendar, settings.calendar, "Termine: "}};
    // A failure with the addresses skips the calendar, as both use the same server and client.
    for (const auto& k : kinds) {
        if (k.url.empty() || failed)
            continue;
        DavCollection collection;
        Probed probed = ProbeCollection(client, QUrl(QString::fromStdString(k.url)), k.kind, collection);
        // Once the user trusts the certificate, the pin goes to three places: settings for a later
        // question in this run, the stored settings for the next run, and the client for the
        // requests still to come. The probe is repeated once, not in a loop.
        if (probed.failure == DavFailure::Certificate && !probed.certificateFingerprint.isEmpty() &&
            AskToTrustCertificate(&frame, probed.certificateFingerprint, settings.pinnedFingerprint)) {
            settings.pinnedFingerprint = probed.certificateFingerprint.toStdString();
            WritePinnedFingerprint(settings.pinnedFingerprint);
            client.SetPinnedFingerprint(probed.certificateFingerprint);
            probed = ProbeCollection(client, QUrl(QString::fromStdString(k.url)), k.kind, collection);
        }
        if (!probed.ok) {
            report += "\r\n" + std::string(k.what) + messageText(probed.problem);
            failed = true;
            if (probed.failure == DavFailure::AuthenticationFailed)
                SetSessionPassword(SecretKey(settings), QString()); // asked again next time
            continue;
        }
        std::unique_ptr<SyncStore> store = hooks.store(k.kind);
        const SyncSummary summary = SyncCollection(client, collection, *store, DataDirectory(), options);
        report += "\r\n" + countsLine(k.what, summary);
        failed |= !summary.ok;
        // Conflicts and held deletions can come with a sync that is ok, so they are noted apart
        // from failed; otherwise an unasked sync would pass over them in silence.
        needsTheUser |= !summary.conflicts.empty() || summary.deletionsHeld > 0;
    }
    // The progress window closes before the hook and the message box. hooks.after also runs after
    // a failure or cancel, so it pairs with hooks.before.
    progress.close();
    if (hooks.after)
        hooks.after();
    if (asked) {
        messageBox(&frame, report, Caption, failed ? MessageIcon::Exclamation : MessageIcon::Information,
                   MessageButtons::Ok);
        return;
    }
    // Unasked: quiet unless the user must know; cancelling needs no answer.
    if (failed && client.Cancelled())
        return;
    // The literal is split after \xE4 because the c that follows is a hex digit and would be read
    // as part of the escape.
    if (failed && occasion == SyncOccasion::AtExit)
        report += "\r\nWas hier ge\xE4ndert wurde, geht beim n\xE4"
                  "chsten Abgleich zum Server.";
    if (failed || needsTheUser)
        messageBox(&frame, report, Caption, failed ? MessageIcon::Exclamation : MessageIcon::Information,
                   MessageButtons::Ok);
    else if (occasion == SyncOccasion::AtStart && frame.statusWindow())
        frame.statusWindow()->setHint("Abgleich mit dem Server beendet.");
}

void RegisterSync(MainFrame& frame, SyncHooks hooks) {
    MainFrame* host = &frame;
    // The handlers outlive this call, so they share ownership of the hooks. The frame is held as a
    // plain pointer and must live as long as they can run.
    auto shared = std::make_shared<SyncHooks>(std::move(hooks));
    frame.setCommandHandler(Command::SyncSettings, [host] { SyncDialog::run(host); });
    frame.setCommandHandler(Command::SyncNow, [host, shared] { SyncNow(*host, *shared); });
    // The setting is read when the program starts or closes, not at registration, so a change made
    // in the dialog counts at the next exit.
    frame.setStartHandler([host, shared] {
        if (ReadSyncSettings().atStart)
            SyncNow(*host, *shared, SyncOccasion::AtStart);
    });
    frame.setClosingHandler([host, shared] {
        if (ReadSyncSettings().atExit)
            SyncNow(*host, *shared, SyncOccasion::AtExit);
    });
}

} // namespace orvita

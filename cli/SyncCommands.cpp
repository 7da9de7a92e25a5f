/*
 * Runs one server sync from the command line, without asking anything. runSync merges the
 * arguments with the stored settings, gets the password, takes the directory lock and discovers
 * what the server offers; only then does it settle on one collection per kind. Addresses are
 * synced first, appointments second and only if the addresses went well. A DavCollection whose url
 * is still empty means that this kind is left out, and both the choosing and the syncing rely on
 * that. SyncCommands hands runSync and its help text to the command table.
 */
#include "cli/SyncCommands.h"

#include "appointments/core/AppointmentSyncStore.h"
#include "cli/AddressDirectory.h"
#include "cli/CliOutput.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/EngineErrors.h"
#include "engine/PackCommit.h"
#include "exchange/core/AddressSyncStore.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "sync/CollectionSync.h"
#include "sync/Discovery.h"
#include "sync/SecretStore.h"
#include "sync/SyncSettings.h"
#include "util/NumberText.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <memory>
#include <tuple>

namespace orvita::cli {

namespace {

const char* const Usage = "Aufruf: orvita-cli sync VERZ [--dry-run] [--url URL --user NAME] [--password-file DATEI] "
                          "[--addressbook NAME] [--calendar NAME] [--allow-deletions] [--fingerprint SHA256]";

// An empty string stands for an option that was not given; runSync tests for that to decide
// whether a stored setting, a lookup or a default steps in.
struct SyncArguments {
    std::string directory, url, user, passwordFile, addressBook, calendar, fingerprint;
    bool dryRun = false, allowDeletions = false;
};

// Fills parsed from the arguments in whatever order they come. False means a usage error: an
// unknown option, an option without its value, a second directory or none at all. An option given
// twice keeps its last value.
bool parse(const Arguments& args, SyncArguments& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves the loop's own index onto it, so that the
        // loop does not see the value again as a directory. False when the option is the last
        // argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        // For options with a value the chain needs two branches. The conditional one is true only
        // when the value is missing; after a successful read it is false, and the next branch,
        // which lists the same names, continues the loop. A new option with a value must therefore
        // be entered in both, else its name reaches the "--" test and is refused.
        if (a == "--dry-run")
            parsed.dryRun = true;
        else if (a == "--allow-deletions")
            parsed.allowDeletions = true;
        else if (a == "--url"             ? !value(parsed.url)
                 : a == "--user"          ? !value(parsed.user)
                 : a == "--password-file" ? !value(parsed.passwordFile)
                 : a == "--addressbook"   ? !value(parsed.addressBook)
                 : a == "--calendar"      ? !value(parsed.calendar)
                 : a == "--fingerprint"   ? !value(parsed.fingerprint)
                                          : false)
            return false;
        else if (a == "--url" || a == "--user" || a == "--password-file" || a == "--addressbook" || a == "--calendar" ||
                 a == "--fingerprint")
            continue;
        else if (a.rfind("--", 0) == 0 || !parsed.directory.empty())
            return false;
        else
            parsed.directory = a;
    }
    return !parsed.directory.empty();
}

// Only a file that cannot be opened gives false; an empty file yields an empty password.
bool readPassword(const std::string& file, std::string& password) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    // Only the first line counts. The file is read in binary, so a line ended with CR LF still
    // carries its CR here, and it must not become part of the password.
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return true;
}

// Gives for example "05.03.2024 09:07", padded with zeros to a fixed width.
std::string conflictDate() {
    const ClockReading now = CurrentClock().Read();
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", now.day, now.month, now.year, now.hour, now.minute);
    return text;
}

std::string utf8(const QString& text) { return text.toStdString(); }

// The collection of that kind: named, the only one, or a new one when there
// is none (not in a dry run: then nothing of that kind is synced).
bool choose(DavClient& client, const Discovery& found, CollectionKind kind, const std::string& name, bool dryRun,
            const QUrl& url, DavCollection& chosen, std::ostream& out, std::ostream& err) {
    const bool cards = kind == CollectionKind::Addresses;
    const std::vector<DavCollection>& list = cards ? found.addressBooks : found.calendars;
    // A null result means that the list and the name did not settle on one collection; the cases
    // below sort out why.
    if (const DavCollection* c = ChooseCollection(list, QString::fromStdString(name))) {
        chosen = *c;
        return true;
    }
    // Creating is limited to an empty list without a name. A name that matches nothing falls
    // through to the error below, so a mistyped name does not create a collection.
    if (list.empty() && name.empty()) {
        // Success with chosen left untouched: its empty url later makes runSync skip this kind.
        if (dryRun)
            return true;
        // Without a home collection from discovery, the address the user gave serves as the place
        // to create in.
        const QUrl home = cards ? found.addressHome : found.calendarHome;
        const Created made = CreateCollection(client, home.isEmpty() ? url : home, kind);
        if (!made.ok) {
            err << Say("Abgleich nicht m\xF6glich: ") << ForTerminal(utf8(made.problem)) << '\n';
            return false;
        }
        chosen = made.collection;
        out << Say(cards ? "Adressbuch angelegt: " : "Kalender angelegt: ")
            << ForTerminal(chosen.url.toString().toStdString()) << '\n';
        return true;
    }
    // Listing display name and path shows the two forms that the option accepts.
    err << Say(cards ? "Welches Adressbuch? Mit --addressbook w\xE4hlen:"
                     : "Welcher Kalender? Mit --calendar w\xE4hlen:")
        << '\n';
    for (const DavCollection& c : list)
        err << "  " << ForTerminal(utf8(c.displayName)) << "  " << ForTerminal(utf8(c.url.path())) << '\n';
    return false;
}

// Prints the counts of one kind and passes on summary.ok. Conflicts and held deletions are
// reported but do not turn the result into a failure.
bool report(const char* what, const SyncSummary& summary, bool dryRun, std::ostream& out, std::ostream& err) {
    out << Say(what) << summary.uploaded << Say(" hochgeladen, ") << summary.downloaded << Say(" geholt, ")
        << summary.deletedHere << Say(" hier gel\xF6scht, ") << summary.deletedThere
        << Say(" auf dem Server gel\xF6scht") << (dryRun ? Say(" (Probelauf: nichts ge\xE4ndert)") : "") << '\n';
    for (const std::string& title : summary.conflicts)
        out << Say("Konflikt, beide Fassungen behalten: ") << Say(title) << '\n';
    // A dry run carries out no deletions anyway, so the hint would mislead there. The 50 is plain
    // text and not taken from the summary: it has to be kept in step with the limit the sync uses.
    if (summary.deletionsHeld > 0 && !dryRun)
        out << summary.deletionsHeld
            << Say(" L\xF6schungen nicht ausgef\xFChrt (mehr als 50; mit --allow-deletions zulassen)") << '\n';
    if (!summary.ok)
        err << Say("Abgleich unvollst\xE4ndig: ") << ForTerminal(utf8(summary.problem)) << '\n';
    return summary.ok;
}

// The checks go from cheap to costly: arguments and settings, password, form of the address, then
// the lock, the network and the tables. Usage errors thus end the run before the data directory is
// touched.
int runSync(const Arguments& args, std::ostream& out, std::ostream& err) {
    SyncArguments a;
    if (!parse(args, a)) {
        err << Say(Usage) << '\n';
        return ExitUsage;
    }
    // Without --url the program's settings (ORVITA.INI, "ABGLEICH") say
    // where, and the password comes from the secret store.
    const SyncSettings stored = ReadSyncSettings();
    // Must be noted before a.url is filled from the settings; the fingerprint and the choice of
    // collections below depend on where the address came from.
    const bool fromSettings = a.url.empty();
    if (fromSettings) {
        a.url = stored.url;
        // --user outranks the stored name even when the server comes from the settings.
        if (a.user.empty())
            a.user = stored.user;
    }
    if (a.url.empty() || a.user.empty()) {
        err << Say("Kein Server eingestellt: --url und --user angeben oder in ORVITA unter Optionen - Abgleich "
                   "einrichten.")
            << '\n';
        return ExitUsage;
    }
    std::string password;
    // A password file wins over the secret store, also when server and user come from the
    // settings.
    if (!a.passwordFile.empty()) {
        if (!readPassword(a.passwordFile, password)) {
            err << ForTerminal(a.passwordFile) << Say(": die Kennwortdatei kann nicht gelesen werden") << '\n';
            return ExitFailed;
        }
    } else {
        // This application object lives only for the lookup and is gone at the end of the block,
        // which is why another may be created further down. Qt keeps references to argc and argv
        // for the object's lifetime, hence the static variables.
        std::unique_ptr<QCoreApplication> forSecret;
        static int secretArgc = 1;
        static char secretName[] = "orvita-cli";
        static char* secretArgv[] = {secretName, nullptr};
        if (!QCoreApplication::instance())
            forSecret = std::make_unique<QCoreApplication>(secretArgc, secretArgv);
        // The key is made of address and user exactly as they stand after merging with the
        // settings, so another spelling of the address is another key.
        const SecretResult secret = ReadSecret(SecretKey({a.url, a.user, {}, {}}));
        // An empty password counts as none found, even if the lookup itself reports success.
        if (!secret.ok || secret.password.isEmpty()) {
            err << Say("Kein Kennwort im Schl\xFCsselbund (") << ForTerminal(secret.error.toStdString())
                << Say("); mit --password-file angeben.") << '\n';
            return ExitFailed;
        }
        password = secret.password.toStdString();
    }
    const QUrl url(QString::fromStdString(a.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
        err << Say("Die Server-Adresse ist keine http- oder https-Adresse: ") << ForTerminal(a.url) << '\n';
        return ExitUsage;
    }
    // Declared before the client and therefore destroyed after it.
    std::unique_ptr<QCoreApplication> application;
    static int argc = 1;
    static char name[] = "orvita-cli";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    // Counts the engine's messages as well as printing them; a single one makes the exit code a
    // failure at the end.
    EngineMessagePrinter messages(err);
    // Locals are destroyed in reverse order, so the table goes before the lock. Swapping the two
    // declarations would release the directory while the table is still there.
    DataDirectoryLock lock;
    auto table = OpenAddressDirectory(a.directory, lock, out, err);
    if (!table)
        return ExitFailed;

    // A certificate the system does not trust: the one whose fingerprint was
    // confirmed in the program, or given here.
    QString pin = QString::fromStdString(a.fingerprint).remove(u':').toLower();
    // The stored fingerprint belongs to the stored server, so it is not applied to an address
    // given with --url. One given as "AB:CD:12" has become "abcd12" above; the stored one is used
    // as it is.
    if (pin.isEmpty() && fromSettings)
        pin = QString::fromStdString(stored.pinnedFingerprint);
    DavClient client(QString::fromStdString(a.user), QString::fromStdString(password), pin);
    const Discovery found = Discover(client, url);
    if (!found.ok) {
        err << Say("Abgleich nicht m\xF6glich: ") << ForTerminal(utf8(found.problem)) << '\n';
        return ExitFailed;
    }
    DavCollection book, calendar;
    // Naming just one collection switches off the stored choice for both kinds: with --calendar
    // alone, the address book is also picked by choose.
    if (fromSettings && a.addressBook.empty() && a.calendar.empty()) {
        // The collections chosen in the program.
        for (const auto& [chosen, kind, into] : {std::tuple{stored.addressBook, CollectionKind::Addresses, &book},
                                                 std::tuple{stored.calendar, CollectionKind::Calendar, &calendar}}) {
            // A kind without a stored collection is left out here; nothing is created for it.
            if (chosen.empty())
                continue;
            // Both collections are probed before either is synced, so a missing calendar does not
            // leave a run with only the addresses done.
            const Probed probed = ProbeCollection(client, QUrl(QString::fromStdString(chosen)), kind, *into);
            if (!probed.ok) {
                err << Say("Abgleich nicht m\xF6glich: ") << ForTerminal(utf8(probed.problem)) << '\n';
                return ExitFailed;
            }
        }
    } else if (!choose(client, found, CollectionKind::Addresses, a.addressBook, a.dryRun, url, book, out, err) ||
               !choose(client, found, CollectionKind::Calendar, a.calendar, a.dryRun, url, calendar, out, err)) {
        return ExitFailed;
    }

    SyncOptions options;
    options.dryRun = a.dryRun;
    options.conflictDate = conflictDate();
    // Answers the sync's question from the option, whatever the number of deletions, as nobody may
    // be there to ask.
    options.confirmDeletions = [&](int) { return a.allowDeletions; };
    bool ok = true;
    if (!book.url.isEmpty()) {
        AddressSyncStore store(*table, lock.Directory());
        ok &= report("Adressen: ", SyncCollection(client, book, store, lock.Directory(), options), a.dryRun, out, err);
    }
    const std::string base = lock.Directory() + AppointmentTableName;
    // A missing appointment table is no failure: the message is printed and ok stays true. After a
    // failed address sync neither this branch nor the next is taken.
    if (!calendar.url.isEmpty() && ok && FindNameIgnoringCase(base + ".DBF").empty()) {
        out << Say("Keine Termintabelle im Datenverzeichnis: nur die Adressen abgeglichen.") << '\n';
    } else if (!calendar.url.isEmpty() && ok) {
        // Has to come before Open, which would otherwise meet the files of a half-finished pack.
        FinishInterruptedPack(base);
        // Looks up the spelling on disk with the extension, then cuts the extension off again: a
        // base of 12 characters gives a name of 16, of which the first 12 remain.
        AppointmentTable appointments(ExistingOrGivenName(base + ".DBF").substr(0, base.size()));
        if (!appointments.Open()) {
            err << ForTerminal(base)
                << Say(": die Termintabelle kann nicht ge\xF6"
                       "ffnet werden")
                << '\n';
            return ExitFailed;
        }
        PeriodicCollection periodic;
        const PeriodicLoadStatus loaded =
            LoadPeriodicAppointments(ExistingOrGivenName(lock.Directory() + PeriodicFileName), periodic);
        // The addresses are already synced at this point; only the appointments are given up.
        // Other load results carry on with the collection as loaded.
        if (loaded == PeriodicLoadStatus::Damaged || loaded == PeriodicLoadStatus::NotARegularFile) {
            // The literal is split because a hex escape runs on through following hex digits: the
            // "d" of "digt" would be read as part of \xE4.
            err << Say("PERTERM.STM ist besch\xE4"
                       "digt; die Termine werden nicht abgeglichen.")
                << '\n';
            return ExitFailed;
        }
        AppointmentSyncStore store(appointments, periodic, lock.Directory());
        ok &=
            report("Termine: ", SyncCollection(client, calendar, store, lock.Directory(), options), a.dryRun, out, err);
        // Refused appointments are only reported; they do not change the exit code.
        if (store.Refused() > 0)
            out << store.Refused()
                << Say(" Termine vom Server nicht \xFC"
                       "bernommen (Wiederholungen, die ORVITA nicht f\xFC"
                       "hren kann)")
                << '\n';
    }
    return ok && messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may hold the
// reference.
const ExtraCommands& SyncCommands() {
    static const ExtraCommands commands = {
        {"sync",
         "  sync VERZ [--dry-run] [--url URL --user NAME] [--password-file DATEI]\n"
         "       [--addressbook NAME] [--calendar NAME] [--allow-deletions]\n"
         "       [--fingerprint SHA256]\n"
         "                       gleicht Adressen und Termine mit Adressbuch und\n"
         "                       Kalender auf einem CardDAV/CalDAV-Server in beide\n"
         "                       Richtungen ab; ohne --url wie in ORVITA unter\n"
         "                       Optionen - Abgleich eingerichtet, das Kennwort aus\n"
         "                       dem Schl\xFCsselbund; --fingerprint vertraut dem\n"
         "                       Zertifikat mit diesem SHA-256-Fingerabdruck\n",
         runSync},
    };
    return commands;
}

} // namespace orvita::cli

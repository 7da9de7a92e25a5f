#include "cli/SyncCommands.h"

#include "cli/AddressDirectory.h"
#include "cli/CliOutput.h"
#include "engine/EngineErrors.h"
#include "exchange/core/AddressSyncStore.h"
#include "platform/Clock.h"
#include "sync/CollectionSync.h"
#include "sync/Discovery.h"
#include "util/NumberText.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <memory>

namespace orvita::cli {

namespace {

const char* const Usage = "Aufruf: orvita-cli sync VERZ [--dry-run] --url URL --user NAME --password-file DATEI "
                          "[--addressbook NAME] [--allow-deletions]";

struct SyncArguments {
    std::string directory, url, user, passwordFile, addressBook;
    bool dryRun = false, allowDeletions = false;
};

bool parse(const Arguments& args, SyncArguments& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        if (a == "--dry-run")
            parsed.dryRun = true;
        else if (a == "--allow-deletions")
            parsed.allowDeletions = true;
        else if (a == "--url"             ? !value(parsed.url)
                 : a == "--user"          ? !value(parsed.user)
                 : a == "--password-file" ? !value(parsed.passwordFile)
                 : a == "--addressbook"   ? !value(parsed.addressBook)
                                          : false)
            return false;
        else if (a == "--url" || a == "--user" || a == "--password-file" || a == "--addressbook")
            continue;
        else if (a.rfind("--", 0) == 0 || !parsed.directory.empty())
            return false;
        else
            parsed.directory = a;
    }
    return !parsed.directory.empty() && !parsed.url.empty() && !parsed.user.empty() && !parsed.passwordFile.empty();
}

bool readPassword(const std::string& file, std::string& password) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return true;
}

std::string conflictDate() {
    const ClockReading now = currentClock().read();
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", now.day, now.month, now.year, now.hour, now.minute);
    return text;
}

std::string utf8(const QString& text) { return text.toStdString(); }

int runSync(const Arguments& args, std::ostream& out, std::ostream& err) {
    SyncArguments a;
    if (!parse(args, a)) {
        err << Say(Usage) << '\n';
        return ExitUsage;
    }
    std::string password;
    if (!readPassword(a.passwordFile, password)) {
        err << ForTerminal(a.passwordFile) << Say(": die Kennwortdatei kann nicht gelesen werden") << '\n';
        return ExitFailed;
    }
    const QUrl url(QString::fromStdString(a.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
        err << Say("Die Server-Adresse ist keine http- oder https-Adresse: ") << ForTerminal(a.url) << '\n';
        return ExitUsage;
    }
    std::unique_ptr<QCoreApplication> application;
    static int argc = 1;
    static char name[] = "orvita-cli";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    auto table = OpenAddressDirectory(a.directory, lock, out, err);
    if (!table)
        return ExitFailed;

    DavClient client(QString::fromStdString(a.user), QString::fromStdString(password));
    const Discovery found = Discover(client, url);
    if (!found.ok) {
        err << Say("Abgleich nicht m\xF6glich: ") << ForTerminal(utf8(found.problem)) << '\n';
        return ExitFailed;
    }
    const DavCollection* book = ChooseCollection(found.addressBooks, QString::fromStdString(a.addressBook));
    DavCollection created;
    if (!book && found.addressBooks.empty() && a.addressBook.empty() && !a.dryRun) {
        const Created made =
            CreateCollection(client, found.addressHome.isEmpty() ? url : found.addressHome, CollectionKind::Addresses);
        if (!made.ok) {
            err << Say("Abgleich nicht m\xF6glich: ") << ForTerminal(utf8(made.problem)) << '\n';
            return ExitFailed;
        }
        created = made.collection;
        book = &created;
        out << Say("Adressbuch angelegt: ") << ForTerminal(created.url.toString().toStdString()) << '\n';
    }
    if (!book) {
        err << Say(found.addressBooks.empty() ? "Kein Adressbuch auf dem Server."
                                              : "Welches Adressbuch? Mit --addressbook w\xE4hlen:")
            << '\n';
        for (const DavCollection& c : found.addressBooks)
            err << "  " << ForTerminal(utf8(c.displayName)) << "  " << ForTerminal(utf8(c.url.path())) << '\n';
        return ExitFailed;
    }

    AddressSyncStore store(*table, lock.Directory());
    SyncOptions options;
    options.dryRun = a.dryRun;
    options.conflictDate = conflictDate();
    options.confirmDeletions = [&](int) { return a.allowDeletions; };
    const SyncSummary summary = SyncCollection(client, *book, store, lock.Directory(), options);
    out << Say("Adressen: ") << summary.uploaded << Say(" hochgeladen, ") << summary.downloaded << Say(" geholt, ")
        << summary.deletedHere << Say(" hier gel\xF6scht, ") << summary.deletedThere
        << Say(" auf dem Server gel\xF6scht") << (a.dryRun ? Say(" (Probelauf: nichts ge\xE4ndert)") : "") << '\n';
    for (const std::string& title : summary.conflicts)
        out << Say("Konflikt, beide Fassungen behalten: ") << Say(title) << '\n';
    if (summary.deletionsHeld > 0 && !a.dryRun)
        out << summary.deletionsHeld
            << Say(" L\xF6schungen nicht ausgef\xFChrt (mehr als 50; mit --allow-deletions zulassen)") << '\n';
    if (!summary.ok) {
        err << Say("Abgleich unvollst\xE4ndig: ") << ForTerminal(utf8(summary.problem)) << '\n';
        return ExitFailed;
    }
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace

const ExtraCommands& SyncCommands() {
    static const ExtraCommands commands = {
        {"sync",
         "  sync VERZ [--dry-run] --url URL --user NAME --password-file DATEI\n"
         "       [--addressbook NAME] [--allow-deletions]\n"
         "                       gleicht die Adressen mit dem Adressbuch auf einem\n"
         "                       CardDAV-Server in beide Richtungen ab\n",
         runSync},
    };
    return commands;
}

} // namespace orvita::cli

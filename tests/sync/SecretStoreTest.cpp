// The password in a real secret store (gnome-keyring on a session bus of
// the test's own): the program's settings and the stored password are all
// orvita-cli sync needs, and the password is in no file in the clear.

#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"
#include "tests/sync/DavServer.h"

#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "sync/Discovery.h"
#include "sync/SyncSettings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvita::testing {
namespace {

// Joins the bytes of each regular file below the directory, so that one find covers them all.
// Sockets in the run directory are skipped, and the iterator does not descend into directory
// symlinks such as xdg/orvita.
std::string everything(const std::string& directory) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
    return all;
}

TEST(SecretStore, TheCliSyncsWithTheProgramsSettingsAndTheStoredPassword) {
    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    DavServer server(DavServerKind::Radicale);
    ASSERT_TRUE(server.Running()) << server.Log();
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    CreateTable(env.dataDir + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
    // The empty members are the address book, filled in below once the server has made it, and the
    // calendar, which stays empty.
    SyncSettings settings{server.Url(), DavServer::User, {}, {}};
    {
        DavClient client(DavServer::User, DavServer::Password);
        const Discovery found = Discover(client, QUrl(QString::fromStdString(server.Url())));
        ASSERT_TRUE(found.ok);
        const Created book = CreateCollection(client, found.addressHome, CollectionKind::Addresses);
        ASSERT_TRUE(book.ok);
        settings.addressBook = book.collection.url.toString().toStdString();
        ASSERT_TRUE(WriteSyncSettings(settings));
    }
    const std::string home = env.root + "/home", run = env.root + "/run", xdg = env.root + "/xdg";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(run);
    // The XDG rules want a runtime directory only its owner can enter, mode 0700.
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(xdg);
    std::filesystem::create_directory_symlink(env.configDir, xdg + "/orvita");

    // The script stands in double quotes for the outer shell, so the dollar of $? is escaped and
    // the inner sh expands it. If the write fails, && skips the sync and the status printed is
    // that of the write. The read sends the password to /dev/null and only its exit code decides
    // whether "kept" appears.
    const std::string script =
        "printf %s entsperren | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
        "'" SYNC_SECRET_TOOL "' write '" +
        SecretKey(settings) + "' '" + DavServer::Password +
        "' && "
        "'" ORVITA_CLI "' sync '" +
        env.dataDir +
        "' 2>&1; echo status \\$?; "
        "'" SYNC_SECRET_TOOL "' read '" +
        SecretKey(settings) + "' >/dev/null && echo kept";
    // HOME and the data directory lie under env.root, so what the keyring saves there is searched
    // by everything() too. All three programs run inside one dbus-run-session and so share one
    // bus.
    const CommandResult result =
        RunCommand("env HOME='" + home + "' XDG_RUNTIME_DIR='" + run + "' XDG_CONFIG_HOME='" + xdg +
                   "' XDG_DATA_HOME='" + home + "/.local/share' dbus-run-session -- sh -c \"" + script + "\" 2>&1");
    EXPECT_NE(result.output.find("Adressen: 2 hochgeladen"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("status 0"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("kept"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(DavServer::Password), std::string::npos);
    EXPECT_EQ(everything(env.root).find(DavServer::Password), std::string::npos)
        << "the password is in a file in the clear";
}

} // namespace
} // namespace orvita::testing

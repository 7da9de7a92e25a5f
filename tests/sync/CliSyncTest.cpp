// orvita-cli sync as cron and scripts run it, against a real Radicale on
// loopback: the collection found from the server's root (and created when
// missing), the data directory's lock, a wrong password asked once, the
// password in no file and no output, and kills at random moments.

#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"
#include "tests/sync/DavServer.h"

#include "database/AppointmentTable.h"
#include "database/DataDirectoryLock.h"
#include "database/DataFiles.h"
#include "database/RecordUids.h"
#include "engine/CreateTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It stands outside the namespaces so that it names
// the C library's variable.
extern char** environ;

namespace orvita::testing {
namespace {

class CliSync : public ::testing::Test {
protected:
    // The line break after the password is deliberate: a file written with an editor or echo ends
    // the same way, and it must not count as part of the password.
    void SetUp() override {
        ASSERT_TRUE(server.Running()) << server.Log();
        std::ofstream(passwordFile) << DavServer::Password << '\n';
    }

    // The appointment table beside the addresses, as every data directory has it.
    void addAppointmentTable(const std::string& directory) {
        // Without this table the command syncs the addresses alone and says so, which the test
        // with the wrong password relies on.
        CreateTable(directory + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
    }

    // The parameter is the path of a password file, not a password. Left empty, it means the file
    // with the right one. Paths are quoted because the string goes through a shell.
    std::string arguments(const std::string& password = "") const {
        return "sync '" + env.dataDir + "' --url " + server.Url() + " --user " + DavServer::User +
               " --password-file '" + (password.empty() ? passwordFile : password) + "'";
    }
    // Runs the command through a shell with its configuration directory inside the test's own, so
    // the settings of the user running the tests are neither read nor changed. Standard error is
    // joined to the output because the tests look for error messages there too. ORVITA_SYNC_TESTS
    // has to be a string literal, as it is concatenated at compile time.
    CommandResult cli(const std::string& args) {
        return RunCommand("XDG_CONFIG_HOME='" + env.configDir +
                          "' LSAN_OPTIONS=suppressions=" ORVITA_SYNC_TESTS "/openssl.supp " + std::string(ORVITA_CLI) +
                          " " + args + " 2>&1");
    }
    // Every file of a directory tree, read whole.
    static std::string everything(const std::string& directory) {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                all += std::string(std::istreambuf_iterator<char>(in), {});
            }
        return all;
    }
    // Counts the cards in Radicale's storage on disk, without any request to the server. Its cache
    // directory is left out so that no card counts twice, and calendar items do not match .vcf.
    std::size_t serverItems() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(server.Root() + "storage"))
            count += entry.path().extension() == ".vcf" &&
                     entry.path().string().find(".Radicale.cache") == std::string::npos;
        return count;
    }

    // The order matters: passwordFile is built from env.root, so env must be initialised before
    // it. On the way out the server stops before the directory goes.
    TestEnvironment env;
    DavServer server{DavServerKind::Radicale};
    std::string passwordFile = env.root + "/kennwort";
};

// Goes from an empty server to a repeated run. The first run has to create both collections, the
// second must find them again, and the third must give way to the lock.
TEST_F(CliSync, FindsOrCreatesTheAddressBookAndSyncs) {
    WriteAddressTable(env.dataDir, NumberedAddresses(3));
    addAppointmentTable(env.dataDir);
    const CommandResult first = cli(arguments());
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Adressbuch angelegt"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Adressen: 3 hochgeladen"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Kalender angelegt"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Termine: 0 hochgeladen"), std::string::npos) << first.output;
    EXPECT_EQ(serverItems(), 3u);

    // A dry run after a full one has nothing to report. That it does not speak of creating
    // anything shows that discovery recognised the collections of the first run.
    const CommandResult dry = cli(arguments() + " --dry-run");
    EXPECT_EQ(dry.status, 0) << dry.output;
    EXPECT_NE(dry.output.find("0 hochgeladen, 0 geholt"), std::string::npos) << dry.output;
    EXPECT_EQ(dry.output.find("angelegt"), std::string::npos) << "the address book is found again";

    // The test itself plays the running program and holds the exclusive lock until the end of the
    // test, so the command started meanwhile must fail and name who is in the way.
    DataDirectoryLock program;
    ASSERT_EQ(program.Acquire(env.dataDir, LockKind::Exclusive), LockResult::Acquired);
    const CommandResult locked = cli(arguments());
    EXPECT_NE(locked.status, 0);
    EXPECT_NE(locked.output.find("ORVITA"), std::string::npos) << locked.output;
}

TEST_F(CliSync, ASelfSignedServerOnlyWithTheFingerprintGiven) {
    // A second server beside the fixture's. arguments() names the fixture's URL, so the command
    // line is put together by hand here.
    DavServer tls(DavServerKind::RadicaleTls);
    ASSERT_TRUE(tls.Running()) << tls.Log();
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    addAppointmentTable(env.dataDir);
    const std::string args = "sync '" + env.dataDir + "' --url " + tls.Url() + " --user " + DavServer::User +
                             " --password-file '" + passwordFile + "'";
    // Without a fingerprint the command must fail, but its output has to show the one it saw,
    // since the user needs it for the next attempt.
    const CommandResult refused = cli(args);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find(tls.Fingerprint()), std::string::npos) << refused.output;

    // As servers show it: upper case, in pairs.
    std::string shown;
    // Turns 3fa9 into 3f:a9 and then 3F:A9. The command must accept this form as the same value as
    // the plain lower-case digits.
    for (std::size_t i = 0; i < tls.Fingerprint().size(); i += 2)
        shown += (shown.empty() ? "" : ":") + tls.Fingerprint().substr(i, 2);
    std::transform(shown.begin(), shown.end(), shown.begin(), ::toupper);
    const CommandResult first = cli(args + " --fingerprint " + shown);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Adressen: 2 hochgeladen"), std::string::npos) << first.output;
    // The collections named, both of them.
    const CommandResult named =
        cli(args + " --fingerprint " + shown + " --addressbook 'ORVITA Adressen' --calendar 'ORVITA Termine'");
    EXPECT_EQ(named.status, 0) << named.output;
    // Nothing up and nothing down shows that the names lead to the collections of the run before.
    // A different, empty address book would have taken both addresses again.
    EXPECT_NE(named.output.find("Adressen: 0 hochgeladen, 0 geholt"), std::string::npos) << named.output;
}

// No appointment table is created here, so the successful run further down reports that it synced
// only the addresses.
TEST_F(CliSync, AWrongPasswordIsTriedOnceAndNoPasswordIsEverWritten) {
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    const std::string wrong = env.root + "/falsch";
    std::ofstream(wrong) << "nicht-das-Kennwort\n";
    const CommandResult refused = cli(arguments(wrong));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("Kennwort falsch"), std::string::npos) << refused.output;
    // The server's log shows what really reached it, whatever the command reports. Each failed
    // login adds one such line, and the search goes on one character behind each match until there
    // is none.
    const std::string log = server.Log();
    std::size_t attempts = 0;
    for (std::size_t at = log.find("Failed login attempt"); at != std::string::npos;
         at = log.find("Failed login attempt", at + 1))
        ++attempts;
    EXPECT_EQ(attempts, 1u) << log;

    const CommandResult synced = cli(arguments());
    EXPECT_EQ(synced.status, 0) << synced.output;
    EXPECT_NE(synced.output.find("nur die Adressen"), std::string::npos) << synced.output;
    // Both outputs and both directory trees are searched, for the right and the wrong password.
    // The password files themselves lie directly in env.root, outside the two trees.
    for (const std::string& text :
         {refused.output, synced.output, everything(env.dataDir), everything(env.configDir)}) {
        EXPECT_EQ(text.find(DavServer::Password), std::string::npos);
        EXPECT_EQ(text.find("nicht-das-Kennwort"), std::string::npos);
    }
}

// Kills six syncs partway, lets one finish and then counts. 150 addresses wait here and 150 others
// on the server, so both directions are under way when the kills come.
TEST_F(CliSync, KilledAtRandomMomentsNothingIsLostOrDoubled) {
    constexpr int Local = 150;
    WriteAddressTable(env.dataDir, NumberedAddresses(Local));
    addAppointmentTable(env.dataDir);
    // The same number of cards wait on the server, put there by a first run
    // from another data directory.
    TemporaryDirectory other;
    WriteAddressTable(other.path(), NumberedAddresses(Local));
    {
        auto table = OpenAddressTable(other.path());
        for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
            table->GoToRecord(n);
            AddressRecord r = LoadAddress(*table);
            // Both tables start from the same numbered addresses. The new names make all 300
            // distinct, which the count by name at the end depends on.
            r.Name1 = "Anderswo " + std::to_string(n);
            StoreAddress(r, *table);
            table->Update();
        }
    }
    const std::string otherArguments = "sync '" + other.path() + "' --url " + server.Url() + " --user " +
                                       DavServer::User + " --password-file '" + passwordFile + "'";
    ASSERT_EQ(cli(otherArguments).status, 0);

    // The fixed seed repeats the same sequence of delays, though where in the sync a kill lands
    // still depends on the machine.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delay(20, 900);
    const std::string dir = env.dataDir;
    int killedMidway = 0;
    for (int round = 0; round < 6; ++round) {
        // Started directly and not with cli(), because the signal has to hit the command itself
        // and not a shell around it. The strings in argv must outlive args, which only points into
        // them.
        std::vector<std::string> argv = {
            ORVITA_CLI, "sync", dir, "--url", server.Url(), "--user", DavServer::User, "--password-file", passwordFile};
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Counts only processes that ended by the signal. One that had already finished stays
        // waitable until waitpid, so the kill cannot reach a stranger, and it is not counted.
        killedMidway += WIFSIGNALED(status) ? 1 : 0;
    }
    // With fewer than three of six killed in time, the test would say little about interruptions.
    EXPECT_GE(killedMidway, 3) << "the kills came after the sync had ended";
    // The first complete run may still have work left over from the killed ones, so its numbers
    // are not checked. The run after it must find nothing to do.
    const CommandResult last = cli(arguments());
    EXPECT_EQ(last.status, 0) << last.output;
    const CommandResult again = cli(arguments());
    EXPECT_NE(again.output.find("0 hochgeladen, 0 geholt, 0 hier"), std::string::npos) << again.output;

    EXPECT_EQ(serverItems(), 2u * Local);
    auto table = OpenAddressTable(env.dataDir);
    const RecordUids uids = ReconciledAddressUids(*table, env.dataDir);
    std::set<std::string> names, seen;
    int live = 0;
    for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
        table->GoToRecord(n);
        if (table->IsDeleted())
            continue;
        ++live;
        // insert() reports false in second when the UID was already there.
        EXPECT_TRUE(seen.insert(uids.Uid(n)).second) << "a UID twice: " << uids.Uid(n);
        names.insert(LoadAddress(*table).Name1);
    }
    EXPECT_EQ(live, 2 * Local);
    // Both counts are needed: with one address lost and another doubled there would still be 300
    // live records, but only 299 names.
    EXPECT_EQ(names.size(), 2u * Local) << "every address once";
}

} // namespace
} // namespace orvita::testing

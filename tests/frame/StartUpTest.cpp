// What runs before the frame: single instance and the Qt version check.

#include "frame/StartUp.h"
#include "platform/Paths.h"
#include "tests/support/TemporaryDirectory.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>

using namespace orvita;

// Checks what must be settled before the frame opens: that one program at a time holds the lock,
// and that the Qt found at run time is accepted. A SingleInstance is built on a directory given by
// the test, or on none so that it picks one itself, and is then asked through acquired() and
// lockFilePath(). The lock lasts as long as the object, so the braces around the instances decide
// who holds it at which moment. The lock tests work in temporary directories of their own, while
// the version tests only call functions on strings.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused();
    void lockOfAFinishedProgramIsTakenOver();
    void lockLivesInARuntimeDirectoryOfTheUsersOwnElseTheConfigDirectory();
    void aDirectoryOthersCanEnterHoldsNoLock();
    void aPlantedLockFileOfAnotherOwnerIsNotTrusted();
    void qtRuntimeVersion_data();
    void qtRuntimeVersion();
    void versionMessageNamesTheVersionNeeded();
};

void StartUpTest::secondInstanceIsRefused() {
    testing::TemporaryDirectory directory;
    const QString place = QString::fromStdString(directory.path());
    {
        // Both objects live in this one process, so the refusal must come from the lock itself and
        // not from a differing process id. The closing brace ends both, and only then may another
        // start succeed.
        SingleInstance first(place);
        QVERIFY(first.acquired());
        SingleInstance second(place);
        QVERIFY(!second.acquired());
    }
    // Once the first one has ended, the next start runs.
    SingleInstance again(place);
    QVERIFY(again.acquired());
}

void StartUpTest::lockOfAFinishedProgramIsTakenOver() {
    testing::TemporaryDirectory directory;
    const QString place = QString::fromStdString(directory.path());
    // A lock file naming a process that no longer runs, as a crash leaves it.
    QProcess finished;
    finished.start(QStringLiteral("/bin/true"));
    QVERIFY(finished.waitForFinished());
    // QProcess gives 0 as the id when no process is running, and 0 names no finished program, so a
    // fixed number takes its place.
    const qint64 gonePid = finished.processId() > 0 ? finished.processId() : 999999;
    // Three lines: process id, program name, host. The host has to be this machine, since a
    // process id means something only where the process ran. The path is joined without a
    // separator, so directory.path() must end in a slash.
    testing::WriteBytes(directory.path() + "orvita.lock",
                        std::to_string(gonePid) + "\norvita\n" + QSysInfo::machineHostName().toStdString() + "\n");
    SingleInstance instance(place);
    QVERIFY(instance.acquired());
}

namespace {
// Sets XDG_RUNTIME_DIR for a test and puts the old value back.
class ScopedRuntimeDirectory {
public:
    // The old value is taken in the initialiser list, before the body overwrites the variable.
    explicit ScopedRuntimeDirectory(const std::string& value) : old_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(value));
    }
    ~ScopedRuntimeDirectory() { qputenv("XDG_RUNTIME_DIR", old_); }

private:
    QByteArray old_;
};
} // namespace

// A runtime directory others may enter (a misconfigured session, a shared
// fallback) never holds the lock: a planted file there would block every
// start.
void StartUpTest::lockLivesInARuntimeDirectoryOfTheUsersOwnElseTheConfigDirectory() {
    testing::TemporaryDirectory root;
    const std::string runtime = root.path() + "runtime/";
    // Only named here, not created: the mode check in the loop relies on the directory being made
    // by the start itself.
    const std::string config = root.path() + "config/";
    QVERIFY(std::filesystem::create_directory(runtime));
    ScopedConfigDirectory scopedConfig(config);
    {
        // Mode 0700. create_directory leaves the mode to the umask, which commonly gives 0755, and
        // such a directory would be turned down as one that others can enter.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ScopedRuntimeDirectory scopedRuntime(runtime);
        SingleInstance instance;
        QVERIFY(instance.acquired());
        QCOMPARE(instance.lockFilePath(), QString::fromStdString(runtime + "orvita.lock"));
    }
    // Without this the exists() check in the loop could meet the file of the block above instead
    // of one made by its own starts.
    std::filesystem::remove(runtime + "orvita.lock");
    // Modes 0707 and 0750: access for others and access for the group must each be enough to turn
    // the directory down. The second pass finds the config directory already made, and gets the
    // lock only because the instance of the first pass has ended.
    for (const auto mode : {std::filesystem::perms::owner_all | std::filesystem::perms::others_all,
                            std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                std::filesystem::perms::group_exec}) {
        std::filesystem::permissions(runtime, mode);
        ScopedRuntimeDirectory scopedRuntime(runtime);
        SingleInstance instance;
        QVERIFY(instance.acquired());
        QCOMPARE(instance.lockFilePath(), QString::fromStdString(config + "orvita.lock"));
        QVERIFY(!std::filesystem::exists(runtime + "orvita.lock"));
        // The config directory was made for it, private.
        QCOMPARE(std::filesystem::status(config).permissions() & std::filesystem::perms::all,
                 std::filesystem::perms::owner_all);
        // Falling back must not lose the exclusion: this start also chooses the config directory
        // and meets the lock that instance still holds.
        SingleInstance second;
        QVERIFY(!second.acquired());
    }
}

void StartUpTest::aDirectoryOthersCanEnterHoldsNoLock() {
    testing::TemporaryDirectory directory;
    std::filesystem::permissions(directory.path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_all);
    testing::WriteBytes(directory.path() + "orvita.lock", "");
    SingleInstance instance(QString::fromStdString(directory.path()));
    // An empty path tells that no lock file is in use. With a directory given by the caller there
    // is no move to the config directory; the start is let through without a lock.
    QVERIFY(instance.lockFilePath().isEmpty());
    // Nothing planted there keeps the program from starting.
    QVERIFY(instance.acquired());
}

void StartUpTest::aPlantedLockFileOfAnotherOwnerIsNotTrusted() {
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root; this test runs as another user");
    testing::TemporaryDirectory directory;
    const std::string planted = directory.path() + "orvita.lock";
    testing::WriteBytes(planted, "");
    QCOMPARE(::chown(planted.c_str(), 65534, 65534), 0);
    // Held by its owner's process, as a planted lock would be.
    const int held = ::open(planted.c_str(), O_RDONLY);
    QVERIFY(held >= 0);
    // A flock belongs to the open file description, not to the process, so this one stands in the
    // way of a later open of the same file even from within this test.
    QCOMPARE(::flock(held, LOCK_EX), 0);
    SingleInstance instance(QString::fromStdString(directory.path()));
    QVERIFY(instance.acquired());
    struct stat st {};
    // stat goes by the path and not by held, because held stays on the planted file even when the
    // name has passed to another one.
    QCOMPARE(::stat(planted.c_str(), &st), 0);
    QCOMPARE(st.st_uid, ::geteuid());
    ::close(held);
}

void StartUpTest::qtRuntimeVersion_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the build's own version") << "6.4.2" << true;
    QTest::newRow("a newer patch") << "6.4.3" << true;
    // As text "6.10.0" sorts before "6.4.2", because '1' comes before '4'; as numbers 10 is above
    // 4.
    QTest::newRow("a newer minor, compared as a number") << "6.10.0" << true;
    QTest::newRow("an older patch") << "6.4.1" << false;
    // The minor decides before the patch is looked at: 3 is below 4, so the 9 cannot make up for
    // it.
    QTest::newRow("an older minor") << "6.3.9" << false;
    QTest::newRow("the previous major") << "5.15.8" << false;
    // Newer is not enough. The major must be equal, since Qt keeps binary compatibility only
    // within one major version.
    QTest::newRow("the next major") << "7.0.0" << false;
}

void StartUpTest::qtRuntimeVersion() {
    QFETCH(QString, runtime);
    QFETCH(bool, accepted);
    // The needed version is fixed here, so the rows hold whatever Qt the test is built with.
    QCOMPARE(QtRuntimeAccepted(runtime.toStdString(), "6.4.2"), accepted);
}

void StartUpTest::versionMessageNamesTheVersionNeeded() {
    // The expected text holds the umlaut as the single byte F6, as in Windows-1252, not as the two
    // bytes of UTF-8.
    QCOMPARE(QtVersionMessage("6.4.2"),
             std::string("Dieses Programm ben\xF6tigt Qt 6.4.2 oder eine neuere Version 6.x"));
    // The program accepts the libraries it runs with here.
    QVERIFY(QtRuntimeAccepted(qVersion(), QT_VERSION_STR));
}

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"

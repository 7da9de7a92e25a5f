// One program per data directory: the lock the open database holds, taken by
// another process, and dropped by the kernel when that process dies.

#include "tests/database/DatabaseFixture.h"

#include "database/DataDirectoryLock.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvita::testing {
namespace {

// A second process holding the data directory's lock until killed.
class LockHolder {
public:
    // Forks a child that takes the lock and reports one byte through a pipe. The constructor
    // returns only after that answer, so a test can ask Acquired() at once.
    LockHolder(const std::string& directory, LockKind kind) {
        int ready[2];
        // Without a pipe no child is started. The members keep -1 and false, so the holder counts
        // as not acquired and Kill() does nothing.
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        // The child must not leave this block, or it would go on running the tests as a second
        // copy. The lock is a local object and stays held as long as the loop runs.
        if (pid_ == 0) {
            ::close(ready[0]);
            DataDirectoryLock lock;
            const char answer = lock.Acquire(directory, kind) == LockResult::Acquired ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        // The parent has closed its own write end by now. If the child dies without answering, or
        // the fork failed, read() therefore reports the end of the pipe instead of waiting
        // forever, and acquired_ stays false.
        acquired_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { Kill(); }
    bool Acquired() const { return acquired_; }
    // SIGKILL, as a crash ends it: no chance to release anything.
    void Kill() {
        // The guard matters because kill() with -1 addresses every process it may signal.
        // waitpid() returns once the child has ended, so its lock is gone afterwards, and the -1
        // set below makes a second call from the destructor do nothing.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool acquired_ = false;
};

class DataLock : public DatabaseFixture {
protected:
    DataLock() { SetUserInteraction(&ui); }
    // The base destructor closes the database again after ui is already destroyed. Closing here
    // first, while ui is installed, and then clearing the pointer keeps a message from reaching a
    // dead object.
    ~DataLock() override {
        CloseDatabase();
        SetUserInteraction(nullptr);
    }
    ScriptedUserInteraction ui;
};

TEST_F(DataLock, AnotherProcessHoldingTheDirectoryOpensNothingUntilItDies) {
    CreateDatabase();
    LockHolder other(dataDir(), LockKind::Exclusive);
    ASSERT_TRUE(other.Acquired());

    // The refusal leaves no table open, gives one message, and is told apart from other failures
    // by DatabaseRefusedInUse().
    EXPECT_FALSE(OpenDatabase());
    EXPECT_TRUE(DatabaseRefusedInUse());
    EXPECT_EQ(addressTable(), nullptr);
    EXPECT_EQ(categoryTable(), nullptr);
    EXPECT_EQ(appointmentTable(), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find(dataDir() + " wird gerade von einem anderen Programm benutzt"),
              std::string::npos)
        << ui.Messages()[0].text;
    // Nothing was loaded, so closing writes nothing either.
    CloseDatabase();
    EXPECT_FALSE(exists(dataDir() + PeriodicFileName));

    other.Kill();
    // The same process can try again without any reset: the refusal is cleared and no second
    // message is added.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_FALSE(DatabaseRefusedInUse());
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(DataLock, TheOpenDatabaseHoldsTheLockUntilClosed) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    // The temporary holder is destroyed, and its child killed, at the end of this statement, so it
    // cannot disturb the next check. Even a shared lock is refused below, because the open
    // database holds the directory exclusively.
    EXPECT_FALSE(LockHolder(dataDir(), LockKind::Exclusive).Acquired());
    EXPECT_FALSE(LockHolder(dataDir(), LockKind::Shared).Acquired());
    // Opening again (the frame does after a pack or a new directory) keeps it.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_FALSE(LockHolder(dataDir(), LockKind::Shared).Acquired());
    CloseDatabase();
    EXPECT_TRUE(LockHolder(dataDir(), LockKind::Exclusive).Acquired());
}

TEST_F(DataLock, ADirectoryWithoutTablesGetsNoLockFile) {
    // Fails for want of tables and not because of another program, so the refusal flag stays false
    // and the directory is left without a lock file.
    EXPECT_FALSE(OpenDatabase());
    EXPECT_FALSE(DatabaseRefusedInUse());
    EXPECT_FALSE(exists(dataDir() + DataLockFileName));
}

TEST_F(DataLock, ReadersShareTheLockAndAPlantedLinkOrFifoIsNoLock) {
    DataDirectoryLock first, second, writer;
    // Readers write nothing: without a lock file nobody holds the directory.
    EXPECT_EQ(first.Acquire(dataDir(), LockKind::Shared), LockResult::Unavailable);
    EXPECT_FALSE(exists(dataDir() + DataLockFileName));
    // The exclusive lock creates the file, and Release() leaves it in place, which is why the
    // shared attempt that failed above succeeds next.
    EXPECT_EQ(writer.Acquire(dataDir(), LockKind::Exclusive), LockResult::Acquired);
    writer.Release();
    EXPECT_EQ(first.Acquire(dataDir(), LockKind::Shared), LockResult::Acquired);
    EXPECT_EQ(second.Acquire(dataDir(), LockKind::Shared), LockResult::Acquired);
    // Refused although the readers live in the same process: the lock belongs to each object, not
    // to the process as a whole.
    EXPECT_EQ(writer.Acquire(dataDir(), LockKind::Exclusive), LockResult::HeldElsewhere);
    first.Release();
    second.Release();
    EXPECT_EQ(writer.Acquire(dataDir(), LockKind::Exclusive), LockResult::Acquired);
    writer.Release();

    const std::string lockFile = dataDir() + DataLockFileName;
    ::unlink(lockFile.c_str());
    // Simply opening a FIFO can wait for a process at its other end. Acquire() has to come back
    // with Unavailable instead.
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    EXPECT_EQ(writer.Acquire(dataDir(), LockKind::Exclusive), LockResult::Unavailable);
    ::unlink(lockFile.c_str());
    const std::string target = dataDir() + "ziel";
    // The link points to a file that does not exist. Creating the lock file through it would make
    // "ziel", which the last check rules out.
    ASSERT_EQ(::symlink(target.c_str(), lockFile.c_str()), 0);
    EXPECT_EQ(writer.Acquire(dataDir(), LockKind::Exclusive), LockResult::Unavailable);
    EXPECT_FALSE(exists(target));
}

} // namespace
} // namespace orvita::testing

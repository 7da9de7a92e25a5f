/*
 * Exercises loading a collection of periodic appointments from its binary file and saving it
 * again. The file holds three 16-bit numbers, low byte first (count, limit, delta), then records
 * of 418 bytes and one closing flag byte. A test usually puts bytes into a temporary directory,
 * loads them, perhaps edits the collection, saves it and compares the bytes or a second load.
 * Loading also gives the collection its file name, which saving relies on, so a load comes first
 * even where no file exists yet. Further tests damage the input or make the save fail, and check
 * what remains in memory and on disk.
 */
#include "database/PeriodicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "database/PeriodicRules.h"
#include "platform/FileSystem.h"
#include "tests/support/Fifo.h"
#include "tests/support/TemporaryDirectory.h"

using namespace orvita;
namespace fs = std::filesystem;

namespace {

using orvita::testing::Bytes;
using orvita::testing::MakeFifo;
using orvita::testing::ReadBytes;
using orvita::testing::ReturnsAtOnce;
using orvita::testing::WriteBytes;

Bytes Seed(const std::string& name) { return ReadBytes<Bytes>(fs::path(ORVITA_TEST_DATA) / "perterm" / name); }

class PeriodicFile : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the two paths below are derived from it.
    orvita::testing::TemporaryDirectory directory_;
    fs::path dir_ = directory_.path();
    fs::path file_ = dir_ / "PERTERM.STM";
};

TEST_F(PeriodicFile, EmptyCollectionIsSevenBytes) {
    PeriodicCollection c;
    // A missing file is reported, yet the collection is left empty and usable with its file name
    // set, so that the save below can create the file.
    EXPECT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::NotReadable);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.FileName(), file_.string());
    ASSERT_TRUE(SavePeriodicAppointments(c));
    // Count 0, limit 10 and delta 10 with the low byte first, then the flag 1: three times two
    // bytes plus one.
    EXPECT_EQ(ReadBytes<Bytes>(file_), (Bytes{0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x01}));
    EXPECT_FALSE(fs::exists(TemporaryNameFor(file_)));
}

TEST_F(PeriodicFile, FieldsAreReadAtTheirOffsets) {
    // two-records.stm was written by an independent generator (see its README).
    WriteBytes(file_, Seed("two-records.stm"));
    PeriodicCollection c;
    ASSERT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::Read);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Limit(), 10);
    EXPECT_EQ(c.Delta(), 10);
    const PeriodicAppointment& a = *c.At(0);
    EXPECT_EQ(a.StartDate, DateToDayNumber(1, 1, 1995));
    EXPECT_EQ(a.EndDate, DateToDayNumber(31, 12, 1995));
    EXPECT_EQ(a.Time, 830);
    EXPECT_EQ(a.ReminderTime, 830);
    EXPECT_EQ(RuleText(a), "Jeden Montag, Donnerstag");
    EXPECT_EQ(a.Title.Text(), "Teamsitzung");
    EXPECT_EQ(a.Notes.Text(), "Raum 3\r\nBeamer mitbringen");
    EXPECT_EQ(a.HasDocument, 1);
    EXPECT_EQ(a.DocumentPath.Text(), "/home/anna/Protokolle/Teamsitzung.txt");
    EXPECT_EQ(a.Remind, 1);
    EXPECT_EQ(a.RemindedToday, 0);
    EXPECT_EQ(a.LastReminderDay, 13129);
    const PeriodicAppointment& b = *c.At(1);
    EXPECT_EQ(PeriodicListLine(b), "17:00  Jour fixe");
    EXPECT_EQ(RuleText(b), "Jeden vierten Freitag im Monat");
    EXPECT_EQ(b.HasDocument, 0);
    EXPECT_EQ(b.Remind, 0);
}

TEST_F(PeriodicFile, LoadingStartsTheDayAfreshButKeepsTheDayMark) {
    Bytes bytes = Seed("two-records.stm");
    const std::size_t record = periodic_format::HeaderSize;
    // Only the low byte changes: 830 is 0x033E and becomes 0x034F, which is 847. The stored
    // reminder time must differ from Time, or the check for 830 after loading would prove nothing.
    bytes[record + periodic_format::ReminderTime] = 0x4F; // 8:15 + ... put off
    bytes[record + periodic_format::RemindedToday] = 1;
    WriteBytes(file_, bytes);
    PeriodicCollection c;
    LoadPeriodicAppointments(file_, c);
    // Loading sets the reminder time back to Time and clears the flag for today, but leaves
    // LastReminderDay alone, so RemindedOnDay still answers true for the day stored in the file.
    EXPECT_EQ(c.At(0)->ReminderTime, 830);
    EXPECT_EQ(c.At(0)->RemindedToday, 0);
    EXPECT_TRUE(RemindedOnDay(*c.At(0), 13129));
}

// Every seed saved again unchanged gives the same bytes, garbage after the
// text terminators included.
class SavedAgain : public PeriodicFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(SavedAgain, IsByteIdentical) {
    const Bytes seed = Seed(GetParam());
    WriteBytes(file_, seed);
    PeriodicCollection c;
    ASSERT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::Read);
    // Without the removal the comparison could pass on the bytes written as input, even if the
    // save had changed nothing.
    fs::remove(file_);
    ASSERT_TRUE(SavePeriodicAppointments(c));
    EXPECT_EQ(ReadBytes<Bytes>(file_), seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SavedAgain, ::testing::Values("empty.stm", "two-records.stm", "three-records.stm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts no dots or hyphens in a parameter name, so
                             // "two-records.stm" becomes "tworecords". The names must remain
                             // distinct after this shortening.
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// A yearly rule keeps day and month in the fields the monthly rules use:
// RuleKind 3, Ordinal the day - 1, MonthWeekDay the month - 1.
TEST_F(PeriodicFile, AYearlyRecordsBytes) {
    PeriodicCollection c;
    // There is no file yet. The call is needed for the file name it leaves in the collection.
    LoadPeriodicAppointments(file_, c);
    PeriodicAppointment birthday;
    birthday.StartDate = DateToDayNumber(1, 1, 2027);
    birthday.EndDate = DateToDayNumber(31, 12, 2059);
    birthday.Time = 900;
    birthday.ReminderTime = 900;
    birthday.RuleKind = 3;
    birthday.Ordinal = 11;
    birthday.MonthWeekDay = 4;
    ASSERT_TRUE(birthday.Title.Set("Geburtstag Anna"));
    ASSERT_GE(c.Insert(birthday), 0);
    ASSERT_TRUE(SavePeriodicAppointments(c));
    const Bytes bytes = ReadBytes<Bytes>(file_);
    ASSERT_EQ(bytes.size(), periodic_format::HeaderSize + periodic_format::RecordSize + 1);
    const std::size_t r = periodic_format::HeaderSize;
    // The eight bytes are the 16-bit numbers 3, 0, 11 and 4, low byte first: the yearly kind, a
    // zero, day 12 less one and month 5 less one.
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(r + periodic_format::RuleKind),
                    bytes.begin() + static_cast<long>(r + periodic_format::RuleKind + 8)),
              (Bytes{0x03, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x04, 0x00}));
    PeriodicCollection again;
    ASSERT_EQ(LoadPeriodicAppointments(file_, again), PeriodicLoadStatus::Read);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(RuleText(*again.At(0)), "Jedes Jahr am 12. Mai");
    EXPECT_TRUE(OccursOn(*again.At(0), DateToDayNumber(12, 5, 2030)));
}

TEST_F(PeriodicFile, EditedCollectionReadsBackAsSaved) {
    WriteBytes(file_, Seed("three-records.stm"));
    PeriodicCollection c;
    LoadPeriodicAppointments(file_, c);
    EXPECT_EQ(c.Limit(), 20);
    PeriodicAppointment added;
    added.Time = added.ReminderTime = 1000;
    added.RuleKind = 2;
    added.Variant = 1;
    added.Ordinal = 30;
    ASSERT_TRUE(added.Title.Set("Monatsende"));
    // A path of 256 characters has to be accepted here and come back whole, since the records are
    // compared entirely after the second load.
    ASSERT_TRUE(added.DocumentPath.Set(std::string(256, 'p')));
    // Insert returns the index it chose. The collection now holds four records and the new one is
    // at 2, not at the end; removing the first then moves it to 1.
    ASSERT_EQ(c.Insert(added), 2);
    c.RemoveAt(0);
    ASSERT_TRUE(SavePeriodicAppointments(c));

    PeriodicCollection again;
    ASSERT_EQ(LoadPeriodicAppointments(file_, again), PeriodicLoadStatus::Read);
    ASSERT_EQ(again.Count(), 3);
    // The limit of 20 comes from the file and survives the round trip, although a new collection
    // starts with 10.
    EXPECT_EQ(again.Limit(), 20);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*again.At(i), *c.At(i)) << i;
    // Header, three records and the flag: 6 + 1254 + 1 = 1261 bytes. The unused room up to the
    // limit is not written.
    EXPECT_EQ(ReadBytes<Bytes>(file_).size(), 6u + 3 * 418 + 1);
}

// ---- Damaged files: what can be read safely is taken, nothing beyond the file.

struct DamageCase {
    const char* name;
    // Alters the bytes of a sound file with two records before they are written. The numbers below
    // are what the collection must hold after loading, not what the damaged header says.
    void (*damage)(Bytes&);
    int count, limit, delta;
};

// Overwrites two existing bytes, so at + 1 must lie inside the buffer. The cast to unsigned before
// the shift keeps the bit pattern of negative values: -300 is 0xFED4 and is stored as D4, FE.
void SetInt16(Bytes& b, std::size_t at, std::int16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
}

class DamagedFile : public PeriodicFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, LoadsWhatCanBeReadSafely) {
    const DamageCase& d = GetParam();
    Bytes bytes = Seed("two-records.stm");
    d.damage(bytes);
    WriteBytes(file_, bytes);
    PeriodicCollection c;
    EXPECT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::Damaged);
    ASSERT_EQ(c.Count(), d.count);
    EXPECT_EQ(c.Limit(), d.limit);
    EXPECT_EQ(c.Delta(), d.delta);
    EXPECT_EQ(c.FileName(), file_.string());
    // Some cases leave no record at all, so the first one is looked at only when it exists.
    if (d.count > 0) {
        EXPECT_EQ(c.At(0)->Title.Text(), "Teamsitzung");
    }

    // The mended collection works on and is saved as a sound file.
    PeriodicAppointment added;
    added.Time = 2000;
    ASSERT_GE(c.Insert(added), 0);
    // A mended limit can equal the count, as with two records and limit 2. The insertion then has
    // to raise the limit, or the header saved next would be damaged again.
    EXPECT_GE(c.Limit(), c.Count());
    ASSERT_TRUE(SavePeriodicAppointments(c));
    PeriodicCollection again;
    EXPECT_EQ(LoadPeriodicAppointments(file_, again), PeriodicLoadStatus::Read);
    EXPECT_EQ(again.Count(), d.count + 1);
}

// The count is cut to the whole records present: 6 + 418 + 100 bytes hold one, and a count of
// 32767 still gives two. A negative count gives none. A limit below the count is raised to it, so
// 1 and -300 both become 2, and a delta of 0 or -7 becomes 10. A missing flag byte costs no record
// but is still reported as damage.
INSTANTIATE_TEST_SUITE_P(
    Periodic, DamagedFile,
    ::testing::Values(DamageCase{"NegativeCount", [](Bytes& b) { SetInt16(b, 0, -1); }, 0, 10, 10},
                      DamageCase{"CountBeyondTheRecords", [](Bytes& b) { SetInt16(b, 0, 5); }, 2, 10, 10},
                      DamageCase{"LargestCountOnAShortFile", [](Bytes& b) { SetInt16(b, 0, 32767); }, 2, 10, 10},
                      DamageCase{"CutInsideTheSecondRecord", [](Bytes& b) { b.resize(6 + 418 + 100); }, 1, 10, 10},
                      DamageCase{"FlagMissing", [](Bytes& b) { b.pop_back(); }, 2, 10, 10},
                      DamageCase{"HeaderOnly", [](Bytes& b) { b.resize(6); }, 0, 10, 10},
                      DamageCase{"HeaderCutShort", [](Bytes& b) { b.resize(3); }, 0, 10, 10},
                      DamageCase{"EmptyFile", [](Bytes& b) { b.clear(); }, 0, 10, 10},
                      DamageCase{"LimitBelowCount", [](Bytes& b) { SetInt16(b, 2, 1); }, 2, 2, 10},
                      DamageCase{"NegativeLimit", [](Bytes& b) { SetInt16(b, 2, -300); }, 2, 2, 10},
                      DamageCase{"ZeroDelta", [](Bytes& b) { SetInt16(b, 4, 0); }, 2, 10, 10},
                      DamageCase{"NegativeDelta", [](Bytes& b) { SetInt16(b, 4, -7); }, 2, 10, 10}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PeriodicFile, GrowsByTheMendedDelta) {
    Bytes bytes = Seed("two-records.stm");
    // With limit 2 and two records the next insertion has to grow the collection. The delta of 0
    // written below would add no room; mended to 10, it takes the limit from 2 to 12.
    SetInt16(bytes, 2, 2); // full
    SetInt16(bytes, 4, 0);
    WriteBytes(file_, bytes);
    PeriodicCollection c;
    LoadPeriodicAppointments(file_, c);
    c.Insert(PeriodicAppointment{});
    EXPECT_EQ(c.Limit(), 12);
}

TEST_F(PeriodicFile, BytesAfterTheFlagAreIgnored) {
    Bytes bytes = Seed("two-records.stm");
    // Surplus bytes are no damage, unlike a missing flag: the count in the header decides where
    // reading ends.
    bytes.insert(bytes.end(), 1000, 0xEE);
    WriteBytes(file_, bytes);
    PeriodicCollection c;
    EXPECT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::Read);
    EXPECT_EQ(c.Count(), 2);
}

TEST_F(PeriodicFile, ADirectoryInPlaceOfTheFileGivesAnEmptyCollection) {
    fs::create_directory(file_);
    PeriodicCollection c;
    // Puts a record in first, so that the count of 0 shows that a refused load empties the
    // collection instead of leaving it as it was.
    c.Insert(PeriodicAppointment{});
    EXPECT_EQ(LoadPeriodicAppointments(file_, c), PeriodicLoadStatus::NotARegularFile);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Limit(), 10);
}

TEST_F(PeriodicFile, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    ASSERT_TRUE(MakeFifo(file_));
    PeriodicCollection c;
    // Starts with a value the call must not return, so the check below fails if the status is
    // never assigned.
    PeriodicLoadStatus status = PeriodicLoadStatus::Read;
    // Opening a FIFO for reading normally blocks until a writer appears. The type of the file
    // therefore has to be found out without waiting for one.
    EXPECT_TRUE(ReturnsAtOnce(file_, [&] { status = LoadPeriodicAppointments(file_, c); }));
    EXPECT_EQ(status, PeriodicLoadStatus::NotARegularFile);
    EXPECT_EQ(c.Count(), 0);
}

// ---- Saving replaces the file atomically: a failed save keeps the old one.

class FailedSave : public PeriodicFile {
protected:
    void SetUp() override {
        PeriodicFile::SetUp();
        old_ = Seed("two-records.stm");
        WriteBytes(file_, old_);
        ASSERT_EQ(LoadPeriodicAppointments(file_, collection_), PeriodicLoadStatus::Read);
        PeriodicAppointment added;
        added.Time = 1200;
        ASSERT_TRUE(added.Title.Set("Neu"));
        collection_.Insert(added);
    }
    void ExpectOldFileKept() { EXPECT_EQ(ReadBytes<Bytes>(file_), old_); }
    Bytes old_;
    PeriodicCollection collection_;
};

TEST_F(FailedSave, WriteFailingPartWayKeepsTheOldFile) {
    // Root ignores permissions, but not the file size limit: the write stops
    // after 500 bytes with EFBIG, as on a full disk.
    struct sigaction ignore {
    }, previousAction{};
    // SIGXFSZ ends the process by default. Ignored, it lets the write return an error that the
    // save can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit small = previousLimit;
    // Three records need 6 + 3 * 418 + 1 = 1261 bytes, so the save is sure to meet the limit. Only
    // the soft limit is lowered; the hard one stays, so that the old value can be restored without
    // privileges.
    small.rlim_cur = 500;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SavePeriodicAppointments(collection_);
    // Limit and signal handling apply to the whole process, so both are put back before the
    // expectations, which may themselves write output.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_FALSE(saved);
    ExpectOldFileKept();
    EXPECT_FALSE(fs::exists(TemporaryNameFor(file_)));
}

TEST_F(FailedSave, TemporaryFileThatCannotBeCreatedKeepsTheOldFile) {
    const fs::path blocker = TemporaryNameFor(file_);
    fs::create_directory(blocker);
    // A file inside makes the directory impossible to remove with a plain remove, so the temporary
    // name stays blocked. The last check shows that the failed save did not clear it out.
    WriteBytes(blocker / "inside", {1, 2, 3});
    EXPECT_FALSE(SavePeriodicAppointments(collection_));
    ExpectOldFileKept();
    EXPECT_TRUE(fs::exists(blocker / "inside"));
}

TEST_F(FailedSave, VanishedDirectoryIsReportedAsFailure) {
    // The parent directory does not exist. The save must fail without creating it.
    collection_.SetFileName((dir_ / "weg" / "PERTERM.STM").string());
    EXPECT_FALSE(SavePeriodicAppointments(collection_));
    EXPECT_FALSE(fs::exists(dir_ / "weg"));
    ExpectOldFileKept();
}

TEST_F(FailedSave, CollectionWithoutFileNameIsNotSaved) {
    // Never loaded and given no name, so there is no path to save to.
    PeriodicCollection unnamed;
    EXPECT_FALSE(SavePeriodicAppointments(unnamed));
}

TEST_F(PeriodicFile, SaveReplacesAStaleTemporaryFileAndKeepsThePermissions) {
    WriteBytes(file_, Seed("two-records.stm"));
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Far longer than the 425 bytes saved below. If the old content were not dropped, its tail
    // would show in the size of the new file.
    WriteBytes(TemporaryNameFor(file_), Bytes(5000, 0x55)); // left by a crash
    PeriodicCollection c;
    LoadPeriodicAppointments(file_, c);
    c.RemoveAt(0);
    ASSERT_TRUE(SavePeriodicAppointments(c));
    EXPECT_EQ(ReadBytes<Bytes>(file_).size(), 6u + 418 + 1);
    EXPECT_FALSE(fs::exists(TemporaryNameFor(file_)));
    // The file is replaced by a new one, so its permissions have to be carried over; otherwise
    // they would follow from the defaults for new files.
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace

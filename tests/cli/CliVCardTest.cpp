// orvita-cli vcard and import-vcard as users run them: a data directory out
// to a file and into another, the marked ones as 3.0, a file with a bad
// card, beside the running program, and wrong use.

#include "database/DataDirectoryLock.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace orvita::testing {
namespace {

// Runs the built program through the shell with standard error merged into standard output, so a
// test can look for reports, hints and error messages in the one `output` string. The arguments go
// to the shell as they stand, which is why callers wrap each path with `inQuotes`.
CommandResult cli(const std::string& arguments) {
    return RunCommand(std::string(ORVITA_CLI) + " " + arguments + " 2>&1");
}

// Single quotes keep the shell from splitting a path at blanks or expanding characters in it. The
// path itself must not contain a single quote, since that would end the quoting early.
std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

// Opens the table afresh on each call and walks it with First and Next, so the count comes from
// what the command left on disk and not from a handle opened earlier. If First finds nothing, the
// loop body never runs and the result is 0.
std::int32_t liveCount(const std::string& directory) {
    auto table = OpenAddressTable(directory);
    std::int32_t n = 0;
    for (bool live = table->First(); live; live = table->Next())
        ++n;
    return n;
}

TEST(CliVCard, DashWritesToStandardOutputAndTheReportToStandardError) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {ListAddress(1, "M\xFCller", "J\xFCrgen", "50667", "K\xF6ln"),
                                    ListAddress(2, "Schulz", "Anna", "10115", "Berlin")});
    const std::string report = env.root + "/bericht.txt";
    // `cli` can't be used here because it would mix the report into the cards. Standard error goes
    // to its own file, and only standard output passes through the two gzip calls, which must hand
    // the bytes back unchanged.
    const CommandResult out = RunCommand(std::string(ORVITA_CLI) + " vcard " + inQuotes(env.dataDir) + " - 2>" +
                                         inQuotes(report) + " | gzip -c | gzip -dc");
    ASSERT_EQ(out.status, 0) << ReadBytes(report);
    // With start position 0, rfind can match only at the very beginning, so not a single byte may
    // precede the first card.
    EXPECT_EQ(out.output.rfind("BEGIN:VCARD\r\n", 0), 0u) << out.output;
    EXPECT_NE(out.output.find("Schulz"), std::string::npos) << out.output;
    EXPECT_EQ(out.output.find("geschrieben"), std::string::npos) << "the report stays out of the file";
    EXPECT_NE(ReadBytes(report).find("2 Adressen als vCard 4.0 nach - geschrieben"), std::string::npos)
        << ReadBytes(report);
}

TEST(CliVCard, OutOfOneDirectoryAndIntoAnother) {
    TestEnvironment env;
    std::vector<AddressRecord> addresses = {ListAddress(1, "M\xFCller", "J\xFCrgen", "50667", "K\xF6ln"),
                                            ListAddress(2, "Schulz", "Anna", "10115", "Berlin")};
    // Only the second address is marked. The export with --marked further down must therefore
    // contain Schulz and leave out the first address.
    addresses[1].Tag = 1;
    WriteAddressTable(env.dataDir, addresses, {"Notiz mit \xE4\r\nzweite Zeile", ""});
    const std::string file = env.root + "/alle.vcf";
    const CommandResult out = cli("vcard " + inQuotes(env.dataDir) + " " + inQuotes(file));
    ASSERT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("2 Adressen als vCard 4.0 nach"), std::string::npos) << out.output;
    const std::string text = ReadBytes(file);
    EXPECT_EQ(text.rfind("BEGIN:VCARD\r\nVERSION:4.0\r\n", 0), 0u);
    // The table holds the note in Windows-1252 and the card holds it in UTF-8, so byte E4 becomes
    // C3 A4. The CR LF inside the note becomes a backslash and the letter n, since a real line
    // break would end the NOTE property.
    EXPECT_NE(text.find("NOTE:Notiz mit \xC3\xA4\\nzweite Zeile\r\n"), std::string::npos) << text;

    const std::string marked = env.root + "/markiert.vcf";
    // One option stands before the paths and the other after them, so this call also checks that
    // both positions are accepted.
    const CommandResult three =
        cli("vcard --marked " + inQuotes(env.dataDir) + " " + inQuotes(marked) + " --version 3");
    ASSERT_EQ(three.status, 0) << three.output;
    const std::string old = ReadBytes(marked);
    EXPECT_NE(old.find("VERSION:3.0\r\n"), std::string::npos);
    EXPECT_NE(old.find("N:Schulz;Anna;;;\r\n"), std::string::npos);
    EXPECT_EQ(old.find("M\xC3\xBCller"), std::string::npos);

    // The target starts with an empty table, so the two records counted at the end can only come
    // from the import.
    TemporaryDirectory other;
    WriteAddressTable(other.path(), {});
    const CommandResult in = cli("import-vcard " + inQuotes(other.path()) + " " + inQuotes(file));
    ASSERT_EQ(in.status, 0) << in.output;
    // The whole output is compared, so any additional hint or warning would fail the test.
    EXPECT_EQ(in.output, "Import beendet!\n\n2 Adressen importiert.\n");
    auto table = OpenAddressTable(other.path());
    ASSERT_TRUE(table->First());
    const AddressRecord first = LoadAddress(*table);
    EXPECT_EQ(first.Name1, "M\xFCller");
    EXPECT_EQ(first.Ort, "K\xF6ln");
    // The way back: the UTF-8 note with its escaped line break must arrive as the same bytes that
    // were put into the source table.
    EXPECT_EQ(table->ReadMemo(first.NotizBlock), "Notiz mit \xE4\r\nzweite Zeile");
    EXPECT_EQ(liveCount(other.path()), 2);
}

TEST(CliVCard, ABadCardIsNamedAndTheOthersImported) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    const std::string file = env.root + "/karten.vcf";
    WriteBytes(file, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Eins;;;;\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Halb;;;;\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zwei;;;;\r\nEND:VCARD\r\n");
    const CommandResult in = cli("import-vcard " + inQuotes(env.dataDir) + " " + inQuotes(file));
    // One bad card is enough for status 1, even though the other two are imported.
    EXPECT_EQ(in.status, 1);
    EXPECT_NE(in.output.find("2 Adressen importiert."), std::string::npos) << in.output;
    EXPECT_NE(in.output.find("Karte 2 (ab Zeile 5): END:VCARD fehlt"), std::string::npos) << in.output;
    EXPECT_EQ(liveCount(env.dataDir), 2);
}

TEST(CliVCard, BirthdaysBecomeYearlyAppointmentsOnce) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    const std::string file = env.root + "/geburtstage.vcf";
    // Only the first of the two cards has a BDAY, so the expected count is one birthday, not two.
    WriteBytes(file, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Schulz;Anna;;;\r\nBDAY:1980-05-12\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ohne;Tag;;;\r\nEND:VCARD\r\n");
    const CommandResult first = cli("import-vcard " + inQuotes(env.dataDir) + " " + inQuotes(file) + " --birthdays");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("1 Geburtstag als j\u00E4hrliche Termine \u00FCbernommen."), std::string::npos)
        << first.output;
    // The same file again, this time with the option before the paths. The appointment from the
    // first run must be recognised, which gives 0 new and 1 already present.
    const CommandResult second = cli("import-vcard --birthdays " + inQuotes(env.dataDir) + " " + inQuotes(file));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("0 Geburtstage als j\u00E4hrliche Termine \u00FCbernommen (1 war schon vorhanden)."),
              std::string::npos)
        << second.output;
    const CommandResult info = cli("info " + inQuotes(env.dataDir));
    // 1980-05-12 becomes a yearly entry on 12 May at 00:00, with the given name first. The count
    // of 1 after two imports shows that no second appointment was stored.
    EXPECT_NE(info.output.find("Periodische Termine: 1\n    00:00  Geburtstag Anna Schulz  (Jedes Jahr am 12. Mai)\n"),
              std::string::npos)
        << info.output;
    // Without the option the birthdays stay out.
    const CommandResult plain = cli("import-vcard " + inQuotes(env.dataDir) + " " + inQuotes(file));
    EXPECT_EQ(plain.output.find("Geburtstag"), std::string::npos) << plain.output;
    // An unknown option counts as wrong use and gives status 2, not 1.
    EXPECT_EQ(cli("import-vcard " + inQuotes(env.dataDir) + " " + inQuotes(file) + " --geburtstage").status, 2);
}

TEST(CliVCard, BesideTheRunningProgramOnlyTheExportWorks) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {ListAddress(1, "Eins")});
    const std::string file = env.root + "/eins.vcf";
    DataDirectoryLock program;
    // The test process takes the exclusive lock itself and so plays the running program. It must
    // keep it until both commands have finished; otherwise the import would have no reason to
    // refuse.
    ASSERT_EQ(program.Acquire(env.dataDir, LockKind::Exclusive), LockResult::Acquired);
    const CommandResult out = cli("vcard " + inQuotes(env.dataDir) + " " + inQuotes(file));
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("Hinweis: ORVITA"), std::string::npos) << out.output;
    const CommandResult in = cli("import-vcard " + inQuotes(env.dataDir) + " " + inQuotes(file));
    EXPECT_EQ(in.status, 1);
    EXPECT_NE(in.output.find("erst ORVITA beenden"), std::string::npos) << in.output;
    program.Release();
    // Still the one address written at the start, so the refused import added nothing.
    EXPECT_EQ(liveCount(env.dataDir), 1);
}

TEST(CliVCard, WrongUseAndFilesWithoutCards) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    const std::string dir = inQuotes(env.dataDir);
    // Status 2 stands for a call that is wrong in itself: missing arguments, an unsupported
    // version, an unknown option or a data directory that doesn't exist. The later cases are
    // well-formed calls that fail on a file, and they give status 1.
    EXPECT_EQ(cli("vcard").status, 2);
    EXPECT_EQ(cli("vcard " + dir).status, 2);
    EXPECT_EQ(cli("vcard " + dir + " a.vcf --version 5").status, 2);
    EXPECT_EQ(cli("vcard " + dir + " a.vcf --alle").status, 2);
    EXPECT_EQ(cli("vcard " + inQuotes(env.root + "/fehlt") + " a.vcf").status, 2);
    EXPECT_EQ(cli("import-vcard " + dir).status, 2);
    // Here the data directory is valid and only the folder of the target file is missing, so this
    // is a failed write and not wrong use.
    const CommandResult unwritable = cli("vcard " + dir + " " + inQuotes(env.root + "/fehlt/a.vcf"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.output.find("konnte nicht geschrieben werden"), std::string::npos) << unwritable.output;

    // An empty file and a missing one both end with status 1 but must be told apart by their
    // messages.
    WriteBytes(env.root + "/leer.vcf", "");
    const CommandResult empty = cli("import-vcard " + dir + " " + inQuotes(env.root + "/leer.vcf"));
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.output.find("Die Datei ist leer"), std::string::npos) << empty.output;
    const CommandResult missing = cli("import-vcard " + dir + " " + inQuotes(env.root + "/fehlt.vcf"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("kann nicht gelesen werden"), std::string::npos) << missing.output;
    // None of the failed imports may leave a record behind in the table that began empty.
    EXPECT_EQ(liveCount(env.dataDir), 0);
}

} // namespace
} // namespace orvita::testing

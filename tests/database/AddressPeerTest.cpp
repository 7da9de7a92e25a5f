// Address tables written through StoreAddress, with and without notes, as
// three independent dBASE libraries read them.

#include "tests/database/DatabaseFixture.h"

#include "database/AddressFields.h"
#include "database/TableSet.h"
#include "util/NumberText.h"

#include "tests/support/PeerDump.h"
#include "tests/support/RunCommand.h"

namespace orvita::testing {
namespace {

// Uses EXPECT because ASSERT returns without a value and is allowed only in void functions. After
// a failed run the output is still parsed, and the field comparisons then fail as well.
PeerValues runPeer(const std::string& command) {
    const CommandResult peer = RunCommand(command + " 2>&1");
    EXPECT_EQ(peer.status, 0) << peer.output;
    return ParsePeerDump(peer.output);
}

struct Peer {
    const char* name;
    const char* command;
};

class AddressPeers : public DatabaseFixture, public ::testing::WithParamInterface<Peer> {};

TEST_P(AddressPeers, ReadEveryFieldAndNote) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AddressTable& t = *addressTable();
    std::vector<AddressRecord> written;
    // Three kinds of note: two lines with umlauts, none at all, and 700 characters, more than fit
    // into one classic 512-byte dBASE memo block.
    std::vector<std::string> notes = {"Ruft gern abends an.\r\nZweite Zeile mit \xE4\xF6\xFC\xDF.", "",
                                      std::string(700, 'n')};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        AddressRecord a = EmptyAddress();
        a.Nummer = static_cast<std::int32_t>(100 + i);
        a.Kategorie = "Kunden";
        a.Privat = static_cast<std::int16_t>(i % 2);
        // Gives 5 March 1995 for the first and third record and 5 March 2003 for the second, so
        // dates on both sides of the century change are read back.
        a.ErfDatum = DateToDayNumber(5, 3, i == 1 ? 2003 : 1995);
        a.Name1 = i == 0 ? "M\xFCller" : "Schmidt " + std::to_string(i);
        // The octal escape stops after three digits. A hexadecimal \xDF would take the following e
        // as a further digit.
        a.Strasse = "Hauptstra\337e " + std::to_string(i + 1);
        a.Plz = "1234" + std::to_string(i);
        a.Ort = "K\xF6ln";
        a.Info = std::string(255, 'i');
        a.Tag = static_cast<std::int16_t>(i == 2);
        t.ClearBuffer();
        // The note goes first, because the record stores the block number that WriteMemo returns.
        // An empty note writes no block and keeps the value from EmptyAddress.
        if (!notes[i].empty())
            a.NotizBlock = t.WriteMemo(0, notes[i]);
        StoreAddress(a, t);
        ASSERT_TRUE(t.Append());
        written.push_back(a);
    }
    // The tables are closed before the other programs open the same files.
    CloseDatabase();

    const auto values = runPeer(std::string(GetParam().command) + " " + dataDir() + "ADRESSEN.DBF");
    for (std::size_t i = 0; i < written.size(); ++i) {
        const AddressRecord& a = written[i];
        // The dump counts records from 1, the vector from 0, so record n is written[n - 1].
        const int n = static_cast<int>(i + 1);
        auto value = [&](const char* field) {
            const auto it = values.find({n, field});
            // A field the peer did not report yields a text that cannot be a hex value, so the
            // comparison fails visibly.
            return it == values.end() ? std::string("<missing>") : it->second;
        };
        // Both sides are compared in hex, so the umlaut bytes do not depend on how a script would
        // encode its output.
        EXPECT_EQ(value("NUMMER"), Hex(NumberText(a.Nummer)));
        EXPECT_EQ(value("PRIVAT"), Hex(NumberText(a.Privat)));
        EXPECT_EQ(value("TAG"), Hex(NumberText(a.Tag)));
        EXPECT_EQ(value("ERFDATUM"), Hex(i == 1 ? "20030305" : "19950305"));
        EXPECT_EQ(value("NOTIZ"), Hex(notes[i])) << "record " << n;
        for (const AddressField& f : AddressFields()) {
            if (f.kind == AddressFieldKind::Text) {
                // Reads the record member through the pointer in the field table, so every text
                // field listed there is compared without being named here.
                EXPECT_EQ(value(f.name), Hex(a.*(f.text))) << f.name << " of record " << n;
            }
        }
    }
}

// The script directory is a string literal joined to its neighbours by the preprocessor stage, so
// each command is one constant. The names become test name suffixes and must stay alphanumeric and
// distinct.
INSTANTIATE_TEST_SUITE_P(
    Peers, AddressPeers,
    ::testing::Values(Peer{"PythonDbf", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbf"},
                      Peer{"PythonDbfread", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbfread"},
                      Peer{"PerlXBase", "/usr/bin/perl " ORVITA_PEER_SCRIPTS "/peer_dump.pl"}),
    [](const ::testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita::testing

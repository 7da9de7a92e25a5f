// Address tables written through StoreAddress, with and without notes, as
// three independent dBASE libraries read them.

#include "tests/database/DatabaseFixture.h"

#include "database/AddressFields.h"
#include "database/TableSet.h"
#include "util/NumberText.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace orvita::testing {
namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// (record, FIELD) -> hex of the value, from the canonical peer output.
std::map<std::pair<int, std::string>, std::string> runPeer(const std::string& command) {
    std::map<std::pair<int, std::string>, std::string> values;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? ::pclose(pipe) : -1;
    EXPECT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string n, name, value;
        std::getline(fields, n, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, value, '\t');
        values[{std::stoi(n), name}] = value;
    }
    return values;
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
    std::vector<std::string> notes = {"Ruft gern abends an.\r\nZweite Zeile mit \xE4\xF6\xFC\xDF.", "",
                                      std::string(700, 'n')};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        AddressRecord a = EmptyAddress();
        a.Nummer = static_cast<std::int32_t>(100 + i);
        a.Kategorie = "Kunden";
        a.Privat = static_cast<std::int16_t>(i % 2);
        a.ErfDatum = DateToDayNumber(5, 3, i == 1 ? 2003 : 1995);
        a.Name1 = i == 0 ? "M\xFCller" : "Schmidt " + std::to_string(i);
        a.Strasse = "Hauptstra\xDF" "e " + std::to_string(i + 1);
        a.Plz = "1234" + std::to_string(i);
        a.Ort = "K\xF6ln";
        a.Info = std::string(255, 'i');
        a.Tag = static_cast<std::int16_t>(i == 2);
        t.ClearBuffer();
        if (!notes[i].empty())
            a.NotizBlock = t.WriteMemo(0, notes[i]);
        StoreAddress(a, t);
        ASSERT_TRUE(t.Append());
        written.push_back(a);
    }
    CloseDatabase();

    const auto values = runPeer(std::string(GetParam().command) + " " + dataDir() + "ADRESSEN.DBF");
    for (std::size_t i = 0; i < written.size(); ++i) {
        const AddressRecord& a = written[i];
        const int n = static_cast<int>(i + 1);
        auto value = [&](const char* field) {
            const auto it = values.find({n, field});
            return it == values.end() ? std::string("<missing>") : it->second;
        };
        EXPECT_EQ(value("NUMMER"), hex(NumberText(a.Nummer)));
        EXPECT_EQ(value("PRIVAT"), hex(NumberText(a.Privat)));
        EXPECT_EQ(value("TAG"), hex(NumberText(a.Tag)));
        EXPECT_EQ(value("ERFDATUM"), hex(i == 1 ? "20030305" : "19950305"));
        EXPECT_EQ(value("NOTIZ"), hex(notes[i])) << "record " << n;
        for (const AddressField& f : AddressFields()) {
            if (f.kind == AddressFieldKind::Text) {
                EXPECT_EQ(value(f.name), hex(a.*(f.text))) << f.name << " of record " << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, AddressPeers,
    ::testing::Values(Peer{"PythonDbf", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbf"},
                      Peer{"PythonDbfread", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbfread"},
                      Peer{"PerlXBase", "/usr/bin/perl " ORVITA_PEER_SCRIPTS "/peer_dump.pl"}),
    [](const ::testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita::testing

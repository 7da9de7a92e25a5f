// Two-way sync of the addresses with real servers on loopback (Radicale;
// Xandikos behind nginx; Radicale again with sync-collection left unused, so
// the ctag and ETag listing is taken; Radicale over TLS with a self-signed
// certificate whose fingerprint was confirmed; Xandikos behind a proxy that
// asks by Digest). A second client changes the server
// with plain HTTP requests while the addresses change here; then both sides
// are compared field for field.

#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "tests/sync/DavServer.h"

#include "database/RecordUids.h"
#include "exchange/core/AddressSyncStore.h"
#include "exchange/core/VCardImport.h"
#include "sync/CollectionSync.h"
#include "sync/Discovery.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvita::testing {
namespace {

// One row of the server list at the end of the file; each test below runs once per row.
struct ServerCase {
    const char* name;
    DavServerKind kind;
    bool syncCollection; // false: the listing by ctag and ETags
};

// A card as a phone writes it.
std::string phoneCard(const std::string& uid, const std::string& family, const std::string& given,
                      const std::string& extra = "") {
    // The phone number ends in the byte length of the family name, so "Zett" gets "0170 4" and
    // "Ypsilon" "0170 7". What is passed as extra lands directly before END:VCARD and so must be
    // whole lines, each with its own CRLF.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given + " " +
           family + "\r\nTEL;TYPE=CELL:0170 " + std::to_string(family.size()) + "\r\n" + extra + "END:VCARD\r\n";
}

// GoogleTest builds a new fixture for each test, so no test sees another's server object, data
// directory or collection. A test writes the local table, changes either side through the helpers,
// calls sync() and compares. The helpers open the table anew on each call and so read what the
// last sync left on disk.
class AddressSync : public ::testing::TestWithParam<ServerCase> {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, and this runs again for each server case.
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        server_ = std::make_unique<DavServer>(GetParam().kind);
        // A failed ASSERT in SetUp keeps the test body from running. The server has to be up
        // before its fingerprint and address are asked for.
        ASSERT_TRUE(server_->Running()) << "the server did not start: " << server_->Log();
        // Over TLS the server's self-signed certificate as the user confirmed it.
        client_ = std::make_unique<DavClient>(DavServer::User, DavServer::Password,
                                              QString::fromStdString(server_->Fingerprint()));
        const Discovery found = Discover(*client_, QUrl(QString::fromStdString(server_->Url())));
        ASSERT_TRUE(found.ok) << found.problem.toStdString() << server_->Log();
        // A server may start without an address book; then one is created in the home that
        // discovery found.
        if (found.addressBooks.empty()) {
            const Created made = CreateCollection(*client_, found.addressHome, CollectionKind::Addresses);
            ASSERT_TRUE(made.ok) << made.problem.toStdString();
            collection_ = made.collection;
        } else {
            collection_ = found.addressBooks.front();
        }
        // Only switches the feature off. Where the case says true, what discovery reported stays.
        if (!GetParam().syncCollection)
            collection_.syncCollection = false;
    }

    // One sync of the table in env.dataDir, as the program and orvita-cli run it.
    SyncSummary sync(SyncOptions options = {}) {
        auto table = OpenAddressTable(env.dataDir);
        AddressSyncStore store(*table, env.dataDir);
        // Overrides whatever the caller set, so the conflict note has a known text to compare
        // with. A failed sync is reported here, but the summary is still returned.
        options.conflictDate = "03.01.2027 14:30";
        const SyncSummary summary = SyncCollection(*client_, collection_, store, env.dataDir, options);
        EXPECT_TRUE(summary.ok) << summary.problem.toStdString();
        return summary;
    }

    // The second client.
    DavReply request(const QByteArray& method, const QString& href, const std::string& body = {},
                     DavHeaders headers = {}) {
        if (!body.empty())
            headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/vcard; charset=utf-8")));
        // Resolving against the collection takes both a bare name such as "phone-1.vcf" and the
        // absolute path a listing returns.
        return client_->Send(method, collection_.url.resolved(QUrl(href)), QByteArray::fromStdString(body), headers);
    }
    void serverPut(const QString& name, const std::string& card) {
        // No condition is passed along, so the second client overwrites the card whatever its
        // ETag. The ASSERT leaves only this helper; the test itself goes on.
        const DavReply reply = request("PUT", name, card);
        ASSERT_TRUE(reply.Ok()) << reply.status << " " << reply.body.toStdString();
    }

    // The server's cards by UID, with their hrefs.
    std::map<std::string, std::pair<QString, std::string>> serverCards() {
        std::map<std::string, std::pair<QString, std::string>> cards;
        // Depth 1 lists the collection and its direct members, so the collection's own entry has
        // to be skipped below. Each remaining card is fetched with a GET of its own.
        const DavReply listing =
            request("PROPFIND", collection_.url.path(), {}, {qMakePair(QByteArray("Depth"), QByteArray("1"))});
        EXPECT_EQ(listing.status, 207);
        for (const DavEntry& entry : ParseMultistatus(listing.body).entries) {
            if (entry.collection || entry.href == collection_.url.path())
                continue;
            const DavReply card = request("GET", entry.href);
            EXPECT_TRUE(card.Ok()) << entry.href.toStdString();
            const std::string uid = ItemUid(card.body);
            // The map would silently replace a repeated UID, so duplicates are caught before the
            // assignment.
            EXPECT_EQ(cards.count(uid), 0u) << "a UID twice on the server: " << uid;
            cards[uid] = {entry.href, card.body.toStdString()};
        }
        return cards;
    }

    // The live local addresses by UID.
    std::map<std::string, AddressRecord> localAddresses() {
        auto table = OpenAddressTable(env.dataDir);
        const RecordUids uids = ReconciledAddressUids(*table, env.dataDir);
        std::map<std::string, AddressRecord> out;
        // Record numbers run from 1 to RecordCount(), deleted records included; those are passed
        // over and do not show up in the result.
        for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
            table->GoToRecord(n);
            if (table->IsDeleted())
                continue;
            EXPECT_EQ(out.count(uids.Uid(n)), 0u);
            out[uids.Uid(n)] = LoadAddress(*table);
        }
        return out;
    }

    // Both sides hold the same addresses, field for field.
    void expectSameOnBothSides() {
        const auto local = localAddresses();
        const auto server = serverCards();
        // Equal sizes, together with every local UID being found on the server, mean that both
        // sides hold the same set of UIDs.
        ASSERT_EQ(local.size(), server.size());
        auto table = OpenAddressTable(env.dataDir);
        const VCardLabels labels = VCardLabels::FromSettings();
        for (const auto& [uid, record] : local) {
            const auto card = server.find(uid);
            ASSERT_NE(card, server.end()) << "missing on the server: " << uid;
            VCard read;
            ReadVCards(card->second.second, [&](VCardEntry& e) { read = e.card; });
            // The server's card is turned back into a record by the import code, so the comparison
            // is between records and not between card texts.
            AddressRecord there = ReadCardAddress(read, labels, AddressFieldWidthsOf(*table)).address.record;
            for (auto* r : {&there}) {
                // These five are taken from the local record and so do not count in the
                // comparison. NotizBlock is a memo number of the local table; note texts are
                // therefore not compared here.
                r->Nummer = record.Nummer;
                r->ErfDatum = record.ErfDatum;
                r->Tag = record.Tag;
                r->NotizBlock = record.NotizBlock;
                r->RecordNo = record.RecordNo;
            }
            EXPECT_EQ(there, record) << uid;
        }
    }

    // Writes Name2, while the edits on the server go into Name1, so a test can tell which side a
    // change came from. Records are found by Nummer, not by position.
    void renameLocal(std::int32_t nummer, const std::string& name) {
        auto table = OpenAddressTable(env.dataDir);
        for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
            table->GoToRecord(n);
            AddressRecord r = LoadAddress(*table);
            if (r.Nummer != nummer)
                continue;
            r.Name2 = name;
            StoreAddress(r, *table);
            table->Update();
        }
    }
    void deleteLocal(std::int32_t nummer) {
        auto table = OpenAddressTable(env.dataDir);
        for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
            table->GoToRecord(n);
            if (LoadAddress(*table).Nummer == nummer)
                table->Delete();
        }
    }
    // Deleted addresses are not found, so a test must ask for the UID before it calls deleteLocal.
    // An unknown number gives an empty string.
    std::string uidOfNummer(std::int32_t nummer) {
        for (const auto& [uid, record] : localAddresses())
            if (record.Nummer == nummer)
                return uid;
        return {};
    }

    // Declared first, so it is built first and destroyed last: settings, clock and data directory
    // outlast the client and the server. The client in turn goes before its server.
    TestEnvironment env;
    std::unique_ptr<DavServer> server_;
    std::unique_ptr<DavClient> client_;
    DavCollection collection_;
};

TEST_P(AddressSync, FirstSyncBothWaysThenNothingChanged) {
    WriteAddressTable(env.dataDir, NumberedAddresses(3), {"Notiz\r\nzweite Zeile", "", ""});
    serverPut("phone-1.vcf", phoneCard("phone-1", "Zett", "Zoe"));
    serverPut("phone-2.vcf", phoneCard("phone-2", "Ypsilon", "Yann"));
    const SyncSummary first = sync();
    EXPECT_EQ(first.uploaded, 3);
    EXPECT_EQ(first.downloaded, 2);
    expectSameOnBothSides();
    const auto local = localAddresses();
    EXPECT_EQ(local.at("phone-1").Name1, "Zett");
    // Xandikos's address books name vCard 3.0 alone: ours go up in 3.0 there.
    const bool onlyThree =
        GetParam().kind == DavServerKind::Xandikos || GetParam().kind == DavServerKind::XandikosDigest;
    EXPECT_EQ(collection_.vcard3Only, onlyThree);
    for (const auto& [uid, card] : serverCards()) {
        // The phone's own cards are in 3.0 on every server, so only the uploaded ones tell which
        // version was chosen.
        if (uid.rfind("phone-", 0) == 0)
            continue;
        EXPECT_NE(card.second.find(onlyThree ? "\r\nVERSION:3.0\r\n" : "\r\nVERSION:4.0\r\n"), std::string::npos)
            << card.second;
    }

    // The count is taken after the comparison above, whose requests go through the same client, so
    // only the second sync is measured.
    const int before = client_->Requests();
    const SyncSummary second = sync();
    EXPECT_EQ(second.uploaded + second.downloaded + second.deletedHere + second.deletedThere, 0);
    EXPECT_LE(client_->Requests() - before, 2) << "nothing changed costs one or two requests";
}

TEST_P(AddressSync, TenChangedOnEachSide) {
    WriteAddressTable(env.dataDir, NumberedAddresses(20));
    sync();
    const auto cards = serverCards();
    // Numbers 1 to 10 change here and 11 to 20 on the server. No address changes on both sides,
    // which is why no conflict may appear.
    for (int nummer = 1; nummer <= 10; ++nummer)
        renameLocal(nummer, "hier " + std::to_string(nummer));
    int changedThere = 0;
    for (const auto& [uid, card] : cards) {
        const std::int32_t nummer = localAddresses().at(uid).Nummer;
        if (nummer <= 10)
            continue;
        std::string text = card.second;
        const std::size_t fn = text.find("FN:");
        text.insert(text.find("\r\n", fn), " dort");
        // The leading line break keeps the search from stopping inside "FN:". The first semicolon
        // after it ends the family name, so "N:Name 11;" becomes "N:Name 11 dort;", which arrives
        // here as Name1.
        const std::size_t n = text.find("\nN:");
        text.insert(text.find(';', n), " dort");
        serverPut(card.first, text);
        ++changedThere;
    }
    // Makes sure that the server side really changed ten cards before the sync counts are judged.
    ASSERT_EQ(changedThere, 10);
    const SyncSummary summary = sync();
    EXPECT_EQ(summary.uploaded, 10);
    EXPECT_EQ(summary.downloaded, 10);
    EXPECT_TRUE(summary.conflicts.empty());
    expectSameOnBothSides();
    for (const auto& [uid, record] : localAddresses())
        EXPECT_TRUE(record.Name2.rfind("hier ", 0) == 0 || record.Name1.find(" dort") != std::string::npos)
            << record.Name1 << " / " << record.Name2;
}

TEST_P(AddressSync, ChangedOnBothSidesKeepsBothAndListsTheConflict) {
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    sync();
    const std::string uid = uidOfNummer(1);
    // Taken before the local rename, so the server's edit below starts from the last synced state,
    // as a second client's would.
    const auto card = serverCards().at(uid);
    renameLocal(1, "hier");
    std::string text = card.second;
    text.insert(text.find("\r\n", text.find("FN:")), " dort");
    text.insert(text.find(';', text.find("\nN:")), " dort");
    serverPut(card.first, text);

    const SyncSummary summary = sync();
    ASSERT_EQ(summary.conflicts.size(), 1u);
    const auto local = localAddresses();
    // Two addresses plus the copy holding the server's version. The local version keeps the UID;
    // the copy is found by its " dort".
    ASSERT_EQ(local.size(), 3u);
    EXPECT_EQ(local.at(uid).Name2, "hier") << "the local record stays";
    int copies = 0;
    // The records alone hold only the memo number; reading the note text needs an open table.
    auto table = OpenAddressTable(env.dataDir);
    for (std::int32_t n = 1; n <= table->RecordCount(); ++n) {
        table->GoToRecord(n);
        const AddressRecord r = LoadAddress(*table);
        if (r.Name1.find(" dort") == std::string::npos)
            continue;
        ++copies;
        EXPECT_EQ(table->ReadMemo(r.NotizBlock).rfind("Konflikt beim Abgleich am 03.01.2027 14:30", 0), 0u);
    }
    EXPECT_EQ(copies, 1);
    // Lets go of this handle before the comparison opens the table again. That comparison also
    // requires the copy to be on the server already, after the one sync.
    table.reset();
    expectSameOnBothSides();
}

// Of six addresses, 1 is deleted here and 3 on the server, and both deletions go through. Number 2
// is deleted here but changed there, 4 the other way round, and both stay. With the untouched 5
// and 6 that leaves four.
TEST_P(AddressSync, DeletionsGoBothWaysButAChangeWins) {
    WriteAddressTable(env.dataDir, NumberedAddresses(6));
    sync();
    const auto cards = serverCards();
    // The UIDs are looked up before anything is deleted, as uidOfNummer no longer finds number 2
    // afterwards.
    const std::string two = uidOfNummer(2), three = uidOfNummer(3), four = uidOfNummer(4), five = uidOfNummer(5);
    deleteLocal(1);
    deleteLocal(2); // and changed on the server: it stays
    ASSERT_TRUE(request("DELETE", cards.at(three).first).Ok());
    ASSERT_TRUE(request("DELETE", cards.at(four).first).Ok()); // and changed here: it stays
    renameLocal(4, "noch da");
    std::string text = cards.at(two).second;
    text.insert(text.find("\r\n", text.find("FN:")), " dort");
    text.insert(text.find(';', text.find("\nN:")), " dort");
    serverPut(cards.at(two).first, text);

    const SyncSummary summary = sync();
    EXPECT_EQ(summary.deletedHere, 1);
    EXPECT_EQ(summary.deletedThere, 1);
    const auto local = localAddresses();
    EXPECT_EQ(local.size(), 4u);
    EXPECT_EQ(local.count(three), 0u);
    EXPECT_EQ(local.at(two).Name1.find(" dort") != std::string::npos, true);
    EXPECT_EQ(local.at(four).Name2, "noch da");
    EXPECT_EQ(local.count(five), 1u);
    expectSameOnBothSides();
}

TEST_P(AddressSync, ManyDeletionsWaitForConsent) {
    WriteAddressTable(env.dataDir, NumberedAddresses(DeletionsAsked + 5));
    sync();
    // One more than DeletionsAsked, so that consent is needed; four addresses stay.
    for (int nummer = 1; nummer <= DeletionsAsked + 1; ++nummer)
        deleteLocal(nummer);
    int asked = 0;
    SyncOptions refuse;
    refuse.confirmDeletions = [&](int count) {
        ++asked;
        EXPECT_EQ(count, DeletionsAsked + 1);
        return false;
    };
    // A refusal leaves every card on the server but does not make the sync fail. The deletions
    // stay pending, and the next sync asks about the same number again.
    EXPECT_EQ(sync(refuse).deletedThere, 0);
    EXPECT_EQ(serverCards().size(), static_cast<std::size_t>(DeletionsAsked + 5));
    SyncOptions agree;
    // Counts the question and agrees; asked is shared with the refusing callback, hence 2 at the
    // end.
    agree.confirmDeletions = [&](int) { return ++asked, true; };
    EXPECT_EQ(sync(agree).deletedThere, DeletionsAsked + 1);
    EXPECT_EQ(asked, 2);
    expectSameOnBothSides();
}

TEST_P(AddressSync, AConcurrentChangeMeetsA412AndIsKept) {
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    sync();
    const std::string uid = uidOfNummer(1);
    const auto card = serverCards().at(uid);
    renameLocal(1, "hier");
    SyncOptions options;
    bool changed = false;
    // Runs in the middle of the sync, just before an upload, so the server's card changes after
    // the sync has begun. The flag limits this to one change, even if the same UID is uploaded
    // again.
    options.beforeUpload = [&](const std::string& uploading) {
        if (uploading != uid || changed)
            return;
        changed = true; // the phone saves right now
        std::string text = card.second;
        text.insert(text.find("\r\n", text.find("FN:")), " dort");
        text.insert(text.find(';', text.find("\nN:")), " dort");
        serverPut(card.first, text);
    };
    const SyncSummary summary = sync(options);
    EXPECT_TRUE(changed);
    // The clash is settled within the same sync: the local version keeps its UID and the server's
    // becomes a third address.
    EXPECT_EQ(summary.conflicts.size(), 1u);
    const auto local = localAddresses();
    EXPECT_EQ(local.size(), 3u);
    EXPECT_EQ(local.at(uid).Name2, "hier");
    expectSameOnBothSides();
}

TEST_P(AddressSync, ForeignUidsAndABigPhotoSurviveALocalEdit) {
    WriteAddressTable(env.dataDir, {});
    // A slash, a non-ASCII letter, a space and a plus sign: a UID that cannot stand unescaped in a
    // URL path or serve as a plain file name.
    const std::string uid = "tel/\xC3\xBC-1 +x";
    std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
    // 1,310,720 rounds of four characters give 5,242,880, exactly 5 MiB of photo data. With the
    // rest of the card, the text must come out larger than that below.
    for (int i = 0; i < 5 * 1024 * 1024 / 4; ++i)
        photo += "QUJD";
    std::string folded;
    AppendContentLine(folded, photo);
    serverPut("a-card.vcf", phoneCard(uid, "M\xC3\xBCller", "J\xC3\xBCrgen",
                                      folded + "EMAIL;TYPE=work:j@example.de\r\nX-PHONE-ONLY:bleibt\r\n"));
    EXPECT_EQ(sync().downloaded, 1);
    auto local = localAddresses();
    ASSERT_EQ(local.count(uid), 1u);
    // The two UTF-8 bytes C3 BC of the card are the single byte FC in the local table.
    EXPECT_EQ(local.at(uid).Name1, "M\xFCller");
    renameLocal(local.at(uid).Nummer, "umbenannt");
    EXPECT_EQ(sync().uploaded, 1);
    const auto cards = serverCards();
    ASSERT_EQ(cards.size(), 1u);
    const std::string& text = cards.at(uid).second;
    // The upload must go back to the name the phone chose, not to one made from the UID.
    EXPECT_EQ(cards.at(uid).first, collection_.url.path() + "a-card.vcf") << "the server's href stays";
    EXPECT_NE(text.find("X-PHONE-ONLY:bleibt"), std::string::npos);
    EXPECT_GT(text.size(), 5u * 1024 * 1024) << "the photo is kept";
    EXPECT_NE(text.find("umbenannt"), std::string::npos);
    expectSameOnBothSides();
}

// The name becomes the end of the test's name, as in
// Servers/AddressSync.TenChangedOnEachSide/Radicale. GoogleTest wants it unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Servers, AddressSync,
                         ::testing::Values(ServerCase{"Radicale", DavServerKind::Radicale, true},
                                           ServerCase{"Xandikos", DavServerKind::Xandikos, true},
                                           ServerCase{"RadicaleByCtag", DavServerKind::Radicale, false},
                                           ServerCase{"RadicaleOverTls", DavServerKind::RadicaleTls, true},
                                           ServerCase{"XandikosByDigest", DavServerKind::XandikosDigest, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita::testing

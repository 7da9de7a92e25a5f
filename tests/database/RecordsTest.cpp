/*
 * Checks that address and appointment records survive the way from struct to table and back, both
 * as values and as the raw text or bytes of the fields. The Records fixture creates and opens a
 * database before each of its tests, which then store a record into the cleared buffer, append it
 * and load it again from the current record. Reminder keys are computed from text alone, so their
 * cases run without a database.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/AddressFields.h"
#include "database/AppointmentRecord.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"

namespace orvita::testing {
namespace {

class Records : public DatabaseFixture {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the table
    // pointers without checking them.
    void SetUp() override {
        CreateDatabase();
        ASSERT_TRUE(OpenDatabase());
    }

    AddressRecord sampleAddress() {
        AddressRecord a = EmptyAddress();
        a.Nummer = 4711;
        a.Kategorie = "Kunden";
        a.SetBusiness(true);
        a.Anrede = "Herrn";
        a.Name1 = "M\xFCller";
        a.Name2 = "Hans";
        // The octal escape ends after three digits; a hexadecimal one would take in the following
        // e as another digit.
        a.Strasse = "Hauptstra\337e 1";
        a.Plz = "12345";
        a.Ort = "Berlin";
        a.Tel1 = "030 123456";
        a.Info = std::string(255, 'i');
        a.Bank = "Sparkasse";
        a.Frei3 = "frei";
        a.Tag = 1;
        return a;
    }
};

TEST_F(Records, EmptyAddressStoredAndAppended) {
    AddressTable& t = *addressTable();
    t.ClearBuffer();
    StoreAddress(EmptyAddress(), t);
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.GoToRecord(1));
    // The number is right-aligned in ten characters, while TAG is left-aligned in its two. Memo
    // block 0 is stored as ten blanks and read back as 0.
    EXPECT_EQ(t.FieldRawText(FieldNummer), std::string(9, ' ') + "0");
    EXPECT_EQ(t.FieldText(t.FieldNumber("LAND")), "D");
    EXPECT_EQ(t.FieldRawText(FieldErfDatum), "20261222");
    EXPECT_EQ(t.FieldRawText(FieldTag), "0 ");
    EXPECT_EQ(t.FieldRawText(FieldNotiz), std::string(10, ' '));
    const AddressRecord back = LoadAddress(t);
    EXPECT_EQ(back.ErfDatum, DateToDayNumber(22, 12, 2026));
    EXPECT_EQ(back.Land, "D");
    EXPECT_EQ(back.NotizBlock, 0);
    EXPECT_EQ(back.RecordNo, 1);
}

TEST_F(Records, AddressRoundTripKeepsEveryValueAndByte) {
    AddressTable& t = *addressTable();
    AddressRecord a = sampleAddress();
    t.ClearBuffer();
    // The memo goes first, because the block number it returns is part of the record. The 0 stands
    // for a record with no memo block yet.
    a.NotizBlock = t.WriteMemo(0, "Eine Notiz\r\nmit zwei Zeilen");
    StoreAddress(a, t);
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.GoToRecord(1));
    const std::vector<unsigned char> stored = t.RecordBuffer();
    AddressRecord back = LoadAddress(t);
    // The record number comes from loading, so the original needs it too before the two are
    // compared.
    a.RecordNo = 1;
    a.Info = a.Info.substr(0, 255);
    EXPECT_EQ(back, a);
    EXPECT_EQ(t.ReadMemo(back.NotizBlock), "Eine Notiz\r\nmit zwei Zeilen");
    // Fills the buffer again without an update; its bytes must equal the copy taken before
    // loading.
    StoreAddress(back, t);
    EXPECT_EQ(t.RecordBuffer(), stored);
}

TEST_F(Records, TextsAreTrimmedAndALongCountrySurvivesASave) {
    AddressTable& t = *addressTable();
    t.ClearBuffer();
    t.SetFieldText(t.FieldNumber("LAND"), "Vereinigte Staaten"); // 18 characters
    t.SetFieldText(t.FieldNumber("NAME1"), "  Meier  ");
    ASSERT_TRUE(t.Append());
    AddressRecord a = LoadAddress(t);
    EXPECT_EQ(a.Land, "Vereinigte Staaten");
    EXPECT_EQ(a.Name1, "Meier");
    // Loaded and stored again, nothing of the country is lost.
    StoreAddress(a, t);
    ASSERT_TRUE(t.Update());
    EXPECT_EQ(LoadAddress(t).Land, "Vereinigte Staaten");
}

TEST_F(Records, IsMarkedReadsField26WhateverItIsCalled) {
    CloseDatabase();
    const std::string base = dataDir() + "ANDERS";
    std::vector<std::string> names = AddressFieldNames(), codes = AddressFieldCodes();
    // Fields are counted from 1, so index 25 is field 26.
    names[25] = "MARKE";
    ASSERT_TRUE(CreateTable(base, names, codes));
    AddressTable t(base);
    ASSERT_TRUE(t.Open());
    t.ClearBuffer();
    t.SetFieldText(26, "1");
    ASSERT_TRUE(t.Append());
    EXPECT_TRUE(t.IsMarked());
    // Changes the buffer only, and IsMarked follows at once without an update.
    t.SetFieldText(26, "0");
    EXPECT_FALSE(t.IsMarked());
    t.Close();
}

TEST_F(Records, AppointmentKeysAndStatus) {
    AppointmentTable& t = *appointmentTable();
    AppointmentRecord a;
    // 805 means 8:05, and the key is year, month, day, hour and minute with two digits each:
    // 9503050805. A lead of 15 minutes gives 9503050750.
    a.Termin = MakeDateTimeKey(DateToDayNumber(5, 3, 1995), 805);
    a.Mahner = ReminderKey(a.Termin, 15);
    a.Status = StatusReminderArmed;
    a.Text = "Zahnarzt";
    a.Info = "Zeile 1\r\nZeile 2";
    a.WithFile = 1;
    a.File = "/home/nutzer/brief.txt";
    t.ClearBuffer();
    StoreAppointment(a, t);
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.GoToRecord(1));
    EXPECT_EQ(t.FieldRawText(1), "9503050805");
    EXPECT_EQ(t.FieldRawText(2), "9503050750");
    EXPECT_TRUE(t.IsReminderArmed());
    EXPECT_FALSE(t.IsDone());
    EXPECT_TRUE(t.HasDocument());
    AppointmentRecord back = LoadAppointment(t);
    a.RecordNo = 1;
    EXPECT_EQ(back, a);
}

struct LeadCase {
    const char* name;
    const char* start;
    int lead;
    const char* reminder;
};

class ReminderKeys : public ::testing::TestWithParam<LeadCase> {};

TEST_P(ReminderKeys, MovesEarlierByTheLead) {
    EXPECT_EQ(ReminderKey(GetParam().start, GetParam().lead), GetParam().reminder);
}

// BackPastNewYear goes from five past midnight on 1 January 00 to 9912312355, so the two-digit
// year wraps. In ADayAndMore 24 * 60 + 30 is 1470 minutes, which takes 14:30 on the 22nd back to
// 14:00 on the 21st.
INSTANTIATE_TEST_SUITE_P(Appointments, ReminderKeys,
                         ::testing::Values(LeadCase{"SameDay", "9503050805", 15, "9503050750"},
                                           LeadCase{"NoLead", "9503050805", 0, "9503050805"},
                                           LeadCase{"BackPastMidnight", "9503060010", 15, "9503052355"},
                                           LeadCase{"BackPastNewYear", "0001010005", 10, "9912312355"},
                                           LeadCase{"ADayAndMore", "2612221430", 24 * 60 + 30, "2612211400"}),
                         [](const ::testing::TestParamInfo<LeadCase>& info) { return std::string(info.param.name); });

TEST_F(Records, AppointmentsComeInTerminOrder) {
    AppointmentTable& t = *appointmentTable();
    for (const char* key : {"9503051400", "9503050805", "9412240900", "9503051030"}) {
        AppointmentRecord a;
        a.Termin = key;
        t.ClearBuffer();
        StoreAppointment(a, t);
        ASSERT_TRUE(t.Append());
    }
    // Order 1 sorts by the first field, the Termin key. Its parts run from year to minute, so text
    // order is time order within one century.
    t.SetOrder(1);
    std::vector<std::string> order;
    for (bool ok = t.First(); ok; ok = t.Next())
        order.push_back(LoadAppointment(t).Termin);
    EXPECT_EQ(order, (std::vector<std::string>{"9412240900", "9503050805", "9503051030", "9503051400"}));
}

} // namespace
} // namespace orvita::testing

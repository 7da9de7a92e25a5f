// The address list on small real databases: filters and titles, category
// case, go-to, sort buttons and dialog with the next start, text search,
// deleting with its refusal, narrow screens, and a picture of the window.

#include "addresses/AddressListWindow.h"
#include "addresses/AddressListView.h"
#include "addresses/AddressWindow.h"
#include "addresses/CategoryComboBox.h"
#include "database/Categories.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "tests/addresses/AddressListRows.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/widgets/TypedKeys.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/ProgressDialog.h"
#include "widgets/UiText.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Builds an address from just the fields the filter tests care about. The town is always Berlin
// and name 2 is empty, so a test that needs a difference there sets it on the returned record.
AddressRecord address(std::int32_t nummer, const std::string& name1, std::int16_t privat,
                      const std::string& kategorie = "", const std::string& plz = "", const std::string& strasse = "") {
    AddressRecord a = ListAddress(nummer, name1, "", plz, "Berlin");
    a.Privat = privat;
    a.Kategorie = kategorie;
    a.Strasse = strasse;
    return a;
}

// Appends one address straight to the table, without telling any open list window. The buffer is
// cleared first so that nothing of the previous record stays in it. The note has to be written
// before the record, because the record stores the block number that WriteMemo returns. The record
// is taken by value, as that number is put into it. A failed check leaves only this helper, and
// the calling test goes on.
void appendTo(AddressTable& table, AddressRecord a, const std::string& note = "") {
    table.ClearBuffer();
    if (!note.empty())
        a.NotizBlock = table.WriteMemo(0, note);
    StoreAddress(a, table);
    QVERIFY(table.Append());
}

// Seventeen addresses holding search texts in names, towns and phone
// numbers; number 9 is marked.
std::vector<AddressRecord> seventeenAddresses() {
    // The address at index i gets number i + 1, which is the number the tests compare with.
    // Umlauts are single-byte escapes, as the table stores them.
    std::vector<AddressRecord> all;
    const char* names[] = {"Adler",      "M\xFCller", "Becker",   "Schulz", "Wagner",    "Hoffmann",
                           "Koch",       "Richter",   "Klein",    "Wolf",   "Neumann",   "Braun",
                           "Zimmermann", "Kr\xFCger", "Hartmann", "Lange",  "M\xFCllner"};
    for (int i = 0; i < 17; ++i) {
        // The phone numbers run from "030 100" to "030 116", so none of them holds 4711 by chance.
        AddressRecord a = ListAddress(i + 1, names[i], "", "10115", "Berlin", "030 " + std::to_string(100 + i));
        all.push_back(a);
    }
    // With "Müller" (2) and "Müllner" (17) this makes four addresses holding "müll": number 6 has
    // it in name 2 in capitals and number 12 in its town.
    all[5].Name2 = "M\xDCLLERS Erben"; // name 2, capitals
    all[11].Ort = "M\xFCllheim";       // the town
    // 4711 is spread over four different fields: phone 2 of number 4, phone 4 of number 8, phone 1
    // of number 13 and name 3 of number 15.
    all[3].Tel2 = "0221 4711-0";
    all[7].Tel4 = "+49 4711 5";
    all[12].Tel1 = "04711";
    all[14].Name3 = "c/o 4711";
    all[8].Tag = 1;
    return all;
}

// Counts progress windows shown while it lives.
class ProgressWatcher : public QObject {
public:
    // A filter on the application object sees the events of every object in the program, so the
    // progress window is noticed without access to the code that creates it.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QString message;
    // Optional. It runs while the Show event is still being delivered, so anything that would end
    // the dialog has to be deferred by the caller.
    std::function<void(ProgressDialog&)> onShow;

protected:
    // Only watches: it returns false for each event, so the dialog is shown and handled as if the
    // filter were not there.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<ProgressDialog*>(object)) {
                ++shown;
                // The text is copied now, because the dialog may be gone by the time a test looks
                // at it.
                message = dialog->message();
                if (onShow)
                    onShow(*dialog);
            }
        return false;
    }
};

} // namespace

// Each test builds its own small database with openDatabase, shows the real window over it with
// showList, and reads the grid through ShownNumbers. Numbers in the comparisons are address
// numbers in the order displayed, so one comparison covers both filter and sort order. Checks on
// stored data go directly to addressTable() and the settings file.
class AddressListWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void partnerChoiceFiltersAndTitles_data();
    void partnerChoiceFiltersAndTitles();
    void categoryIsComparedWithCase();
    void onlyMarkedShowsTheMarkedOnes();
    void anEmptyGridSaysWhy();
    void goToLetterMovesTheFirstFromThatLetterToTheTop();
    void everyFilterChangeShowsTheListFromItsFirstAcceptedAddress_data();
    void everyFilterChangeShowsTheListFromItsFirstAcceptedAddress();
    void sortButtonStoresTheOrderAndTheNextStartUsesIt();
    void sortDialogStoresTheChosenField();
    void textSearchMarksLiveAddressesWithTheTextAnywhere();
    void textSearchMarksLiveAddressesWithTheTextAnywhere_data();
    void textSearchCanBeStoppedAndSaysWhenNothingIsFound();
    void textSearchWithoutTextDoesNothing();
    void searchFieldShowsTheAddressesHoldingTheText_data();
    void searchFieldShowsTheAddressesHoldingTheText();
    void searchFollowsOrderFiltersAndChangedRecords();
    void screenReadersReadTheRowsOnShowWithTheirMarks();
    void deletingAsksAndRefusesTheOpenAddress();
    void recordCommandsScrollTheGrid();
    void narrowScreenScrollsSideways();
    void tabRunsAsTheWindowReads();
    void pictureOfTheList();

private:
    // The note at an index belongs to the address at the same index. The list of notes may be
    // shorter; the remaining addresses get none.
    void openDatabase(const std::vector<AddressRecord>& addresses, const std::vector<std::string>& notes = {});
    std::unique_ptr<AddressListWindow> showList(int screenWidth = 0);

    std::unique_ptr<TestEnvironment> env_;
};

// Opens no database yet. The tests fill it with addresses of their own through openDatabase, or
// write settings before that.
void AddressListWindowTest::init() { env_ = std::make_unique<TestEnvironment>(); }

// The database is closed before the environment holding its files goes. It is called after failed
// tests as well, so they leave nothing open for the next one.
void AddressListWindowTest::cleanup() {
    CloseDatabase();
    env_.reset();
}

void AddressListWindowTest::openDatabase(const std::vector<AddressRecord>& addresses,
                                         const std::vector<std::string>& notes) {
    // The environment has to create the database before OpenDatabase can find it. Each failed
    // check in here returns to the test, which then runs on, so the first message in the output is
    // the one to look at.
    env_->createDatabase();
    QVERIFY(OpenDatabase());
    for (std::size_t i = 0; i < addresses.size(); ++i)
        appendTo(*addressTable(), addresses[i], i < notes.size() ? notes[i] : "");
    // Saved out of alphabetical order on purpose, so that a test can see the combo box sort them.
    QVERIFY(SaveCategories({"Kunden", "Lieferanten", "Freunde"}));
    // Order 6 is by NAME1. It is set twice: as the sort order the program remembers, and on the
    // table that is already open.
    SetAddressSortOrder(6);
    addressTable()->SetOrder(6);
}

// Makes and shows the list window without a frame around it. It gives null when the window does
// not appear in time, so every caller checks the pointer before using it. The window works on the
// open table, so openDatabase has to come first and the window has to go before the database is
// closed.
std::unique_ptr<AddressListWindow> AddressListWindowTest::showList(int screenWidth) {
    auto list = std::make_unique<AddressListWindow>(
        *addressTable(), [] { return categoryTable(); }, nullptr, screenWidth);
    // A fixed size keeps the number of visible rows the same from test to test. Tests that need
    // more rows in sight enlarge the window themselves.
    list->resize(760, 460);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    return list;
}

void AddressListWindowTest::partnerChoiceFiltersAndTitles_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<std::vector<int>>("numbers");
    QTest::addColumn<QString>("title1");
    QTest::addColumn<QString>("title2");
    // \xC3\244 are the two UTF-8 bytes of ä. The second is written in octal because the f that
    // follows would otherwise count as a hexadecimal digit.
    QTest::newRow("Gesch\xC3\244ft shows PRIVAT 1 under FELD4 and FELD5")
        << static_cast<int>(PartnerChoice::Business) << std::vector<int>{2, 4} << "Firma"
        << "Abteilung";
    QTest::newRow("Privat shows PRIVAT 0 under FELD1 and FELD2")
        << static_cast<int>(PartnerChoice::Private) << std::vector<int>{1, 3} << "Nachname"
        << "Vorname";
    // With both kinds mixed, neither set of labels fits, so the neutral titles are expected
    // although FELD1 to FELD5 are set.
    QTest::newRow("Alle shows all under Name 1 and Name 2")
        << static_cast<int>(PartnerChoice::All) << std::vector<int>{1, 2, 3, 4} << "Name 1"
        << "Name 2";
}

void AddressListWindowTest::partnerChoiceFiltersAndTitles() {
    QFETCH(int, choice);
    QFETCH(std::vector<int>, numbers);
    QFETCH(QString, title1);
    QFETCH(QString, title2);
    // The labels are written before the window is made, and they differ for private and business
    // addresses, so the titles show which pair was used.
    SettingsFile::WriteString("ADRESSVERWALTUNG", "FELD1", "Nachname");
    SettingsFile::WriteString("ADRESSVERWALTUNG", "FELD2", "Vorname");
    SettingsFile::WriteString("ADRESSVERWALTUNG", "FELD4", "Firma");
    SettingsFile::WriteString("ADRESSVERWALTUNG", "FELD5", "Abteilung");
    openDatabase(
        {address(1, "Adam", 0), address(2, "Berta AG", 1), address(3, "Clara", 0), address(4, "Dora GmbH", 1)});
    auto list = showList();
    QVERIFY(list);
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 3, 4}));

    // Click the radio button as the user does.
    auto buttons = list->findChildren<QRadioButton*>();
    // All three buttons carry the same control number 91, so the number cannot tell them apart.
    // The one to click is found by its text.
    QCOMPARE(buttons.size(), 3);
    for (QRadioButton* button : buttons)
        QCOMPARE(button->property(ControlIdProperty).toInt(), 91);
    // Indexed by the choice, so the order has to follow the values of PartnerChoice: all, private,
    // business.
    const QString texts[] = {QStringLiteral("A&lle"), QStringLiteral("Pr&ivat"), QString::fromUtf8("&Geschäft")};
    for (QRadioButton* button : buttons)
        if (button->text() == texts[choice])
            QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(static_cast<int>(list->partnerChoice()), choice);
    QCOMPARE(ShownNumbers(list->listView()), numbers);
    const QStringList titles = list->listView().columnTitles();
    QCOMPARE(titles.value(0), title1);
    QCOMPARE(titles.value(1), title2);
    // The three titles behind the names stay the same for each choice.
    QCOMPARE(titles.mid(2), (QStringList{"PLZ", "Ort", "Telefon"}));
}

void AddressListWindowTest::categoryIsComparedWithCase() {
    openDatabase({address(1, "Adam", 0, "Kunden"), address(2, "Berta", 0, "kunden"), address(3, "Clara", 0, "Kunden"),
                  address(4, "Dora", 0, "Freunde")});
    auto list = showList();
    QVERIFY(list);
    CategoryComboBox& combo = list->categoryCombo();
    QCOMPARE(combo.property(ControlIdProperty).toInt(), 95);
    // The three stored categories and "[ALLE]", which stays in front of the sorted names.
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.itemText(0), QStringLiteral("[ALLE]"));
    QCOMPARE(combo.itemText(1), QStringLiteral("Freunde")); // sorted
    QVERIFY(combo.selectEntry("Kunden"));
    // Number 2 has the category "kunden" and must not appear: only an exact match in capitals and
    // small letters passes.
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 3}));
    QVERIFY(combo.selectEntry("[ALLE]"));
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 3, 4}));

    // A name longer than 15 characters still matches whole.
    const std::string longName = "Gesch\344ftspartner im Ausland";
    QVERIFY(SaveCategories({"Kunden", longName}));
    // Update writes the current record, so number 4 is looked up first. Field 2 is the category.
    QVERIFY(addressTable()->FindNummer(4, false));
    addressTable()->SetFieldString(2, longName);
    QVERIFY(addressTable()->Update());
    // The combo box still holds the names from before SaveCategories. Without this command it
    // would have no entry for the long name to select.
    QVERIFY(list->handleCommand(Command::RefreshCategories));
    QVERIFY(combo.selectEntry(longName));
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{4}));
}

void AddressListWindowTest::onlyMarkedShowsTheMarkedOnes() {
    std::vector<AddressRecord> addresses;
    for (int i = 1; i <= 6; ++i)
        addresses.push_back(address(i, "Name " + std::to_string(i), 0));
    // Index 1 is number 2 and index 4 is number 5.
    addresses[1].Tag = 1;
    addresses[4].Tag = 1;
    openDatabase(addresses);
    auto list = showList();
    QVERIFY(list);
    QTest::mouseClick(&list->onlyMarkedBox(), Qt::LeftButton);
    QVERIFY(list->onlyMarkedBox().isChecked());
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{2, 5}));
    // A mark set in the grid shows at once.
    list->onlyMarkedBox().setChecked(false);
    // With the filter off, number 1 is back in the grid and can be highlighted in row 1. The mark
    // goes to the highlighted address, and the filter is switched on again to see it counted.
    list->listView().moveBy(TableView::First);
    list->listView().highlightRow(1);
    list->listView().toggleMark(list->listView().highlightedNumber());
    list->onlyMarkedBox().setChecked(true);
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 5}));
}

namespace {
// Dark pixels in rows first .. first + count - 1 of the grid (1-based),
// right of the marker column.
int inkInRows(TableView& view, int first, int count) {
    const QImage rows = view.viewport()->grab().toImage();
    int ink = 0;
    const int top = TableView::headerHeight + (first - 1) * TableView::rowHeight;
    for (int y = top; y < top + count * TableView::rowHeight; ++y)
        for (int x = view.originX() + 1; x < rows.width(); ++x)
            ink += QColor(rows.pixel(x, y)).lightness() < 100 ? 1 : 0;
    return ink;
}
} // namespace

void AddressListWindowTest::anEmptyGridSaysWhy() {
    openDatabase({});
    auto list = showList();
    QVERIFY(list);
    AddressListView& view = list->listView();
    QCOMPARE(view.rowsFilled(), 0);
    QCOMPARE(view.emptyGridText(), uiText(NoAddressesYetText));
    // A message has to be really painted over the first two rows, not just returned by
    // emptyGridText. A hundred dark pixels are more than a stray line or dot would give.
    QVERIFY(inkInRows(view, 1, 2) > 100);

    // One address that the filter hides: the grid says the filter hides it.
    appendTo(*addressTable(), address(1, "Meier", 0));
    // The address was appended behind the window's back. Changing the filter makes the list read
    // the table again, and the unmarked address does not pass.
    list->onlyMarkedBox().setChecked(true);
    QCOMPARE(view.rowsFilled(), 0);
    QCOMPARE(view.emptyGridText(), uiText(NoAddressPassesText));
    QVERIFY(inkInRows(view, 1, 2) > 100);

    // A shown row takes the place of the text: the row below it stays blank.
    list->onlyMarkedBox().setChecked(false);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1}));
    QVERIFY(inkInRows(view, 1, 1) > 0);
    // Exactly zero: any remainder of the message in rows 2 and 3 would show as dark pixels.
    QCOMPARE(inkInRows(view, 2, 2), 0);
}

void AddressListWindowTest::goToLetterMovesTheFirstFromThatLetterToTheTop() {
    // The names are appended out of order and "meier" starts with a small letter, so the expected
    // rows come from the index and not from the order of the records.
    openDatabase({address(1, "Zeller", 0, "", "80331"), address(2, "meier", 0, "", "10115"),
                  address(3, "Albers", 0, "", "20095"), address(4, "Lutz", 0, "", "10117"),
                  address(5, "Maier", 0, "", "50667"), address(6, "Otto", 0, "", "01067"),
                  address(7, "Schmidt", 0, "", "04109"), address(8, "Schulz", 0, "", "99084"),
                  address(9, "Kuehn", 0, "", "10178")});
    auto list = showList();
    QVERIFY(list);
    QLineEdit& field = list->goToField();
    QCOMPARE(field.property(ControlIdProperty).toInt(), 54);
    AddressListView& view = list->listView();
    // NAME1 order ignoring case: Albers, Kuehn, Lutz, Maier, meier, Otto,
    // Schmidt, Schulz, Zeller. Each letter narrows; taking one back widens.
    const auto type = [&](const char* keys, int highlighted) {
        // Keys are added to what the field already holds. Each call names only the new letters,
        // and the check is for the whole text so far.
        QTest::keyClicks(&field, keys);
        QCOMPARE(view.highlightedRow(), 1);
        QCOMPARE(view.highlightedNumber(), highlighted);
    };
    // "m" finds Maier (5), the first name not below it. The rest of the order follows, and Albers,
    // Kuehn and Lutz lie above the top row. One more "e" makes "me", and the list moves on to
    // meier (2).
    type("m", 5);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{5, 2, 6, 7, 8, 1}));
    type("e", 2);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(view.highlightedNumber(), 5);
    field.clear();
    type("Sch", 7);
    type("u", 8);
    // The field now holds "Schux". Schmidt and Schulz both sort before it, so Zeller (1) is next.
    type("x", 1); // past every Schu: the next name
    field.clear();
    type("a", 3); // back before the top
    // A letter the tables cannot hold goes by its nearest form: \u015E as S.
    field.clear();
    // The event carries the letter as its text and no key code, as input from a foreign keyboard
    // layout would.
    QKeyEvent sedilla(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u015E"));
    QApplication::sendEvent(&field, &sedilla);
    QCOMPARE(field.text(), QStringLiteral("S"));
    // "S" leads to Schmidt (7), the first name with that letter.
    QCOMPARE(view.highlightedNumber(), 7);
    // In the order of another sort button, the prefix is of that field.
    QVERIFY(list->handleCommand(Command::SortByPostcode));
    field.clear();
    // By postcode, "101" finds 10115 (2) as the first of 10115, 10117 and 10178. With "17" added
    // the field reads "10117", which is number 4.
    type("101", 2);
    type("17", 4);
}

void AddressListWindowTest::everyFilterChangeShowsTheListFromItsFirstAcceptedAddress_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<std::vector<int>>("numbers");
    // Each expected list begins with a name before W and also holds one from W on, so a list left
    // at its old top row would lack the first number.
    QTest::newRow("a category") << "category" << std::vector<int>{1, 5, 6};
    QTest::newRow("Gesch\xC3\244ft") << "business" << std::vector<int>{2, 5, 7};
    QTest::newRow("nur markierte") << "marked" << std::vector<int>{3, 6};
}

void AddressListWindowTest::everyFilterChangeShowsTheListFromItsFirstAcceptedAddress() {
    QFETCH(QString, change);
    QFETCH(std::vector<int>, numbers);
    std::vector<AddressRecord> addresses = {
        address(1, "Adler", 0, "Kunden"),
        address(2, "Bauer AG", 1),
        address(3, "Clausen", 0),
        address(4, "Dietz", 0),
        address(5, "Wagner GmbH", 1, "Kunden"),
        address(6, "Weber", 0, "Kunden"),
        address(7, "Wolf KG", 1),
    };
    // Index 2 is Clausen (3) and index 5 is Weber (6), one before the W names and one among them.
    addresses[2].Tag = 1;
    addresses[5].Tag = 1;
    openDatabase(addresses);
    auto list = showList();
    QVERIFY(list);
    // "Gehe zu" w: the W names at the top, earlier ones above it.
    QTest::keyClicks(&list->goToField(), "w");
    AddressListView& view = list->listView();
    // The starting point that the test needs: the first accepted address of every data row is now
    // above the top row and out of sight.
    QCOMPARE(ShownNumbers(view), (std::vector<int>{5, 6, 7}));

    // Accepted addresses that sort before the top row are not left out of
    // sight: the list starts again from the first one, highlighted.
    if (change == QLatin1String("category"))
        QVERIFY(list->categoryCombo().selectEntry("Kunden"));
    else if (change == QLatin1String("business"))
        list->setPartnerChoice(PartnerChoice::Business);
    else
        list->onlyMarkedBox().setChecked(true);
    QCOMPARE(ShownNumbers(view), numbers);
    QCOMPARE(view.highlightedRow(), 1);
    // The front of the expected numbers is always a name before W, so this fails if the highlight
    // stayed with a W name.
    QCOMPARE(view.highlightedNumber(), numbers.front());
}

void AddressListWindowTest::sortButtonStoresTheOrderAndTheNextStartUsesIt() {
    // Names and postcodes run in different orders: by name 1, 2, 3 and by postcode 2, 3, 1. The
    // rows therefore show which order is in use.
    openDatabase(
        {address(1, "Adam", 0, "", "80331"), address(2, "Berta", 0, "", "01067"), address(3, "Clara", 0, "", "20095")});
    {
        // The inner block ends the window's life before the database is closed, because the window
        // works on the open table.
        auto list = showList();
        QVERIFY(list);
        QVERIFY(list->handleCommand(Command::SortByPostcode));
        // Field 11 is the postcode. The number is read from the settings file as well as from the
        // running program, since the next start has only the file.
        QCOMPARE(SettingsFile::ReadInt("OPTIONEN", "KUNDENSORTIERUNG", 0), 11);
        QCOMPARE(AddressSortOrder(), 11);
        QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{2, 3, 1}));
        QVERIFY(list->handleCommand(Command::SortByName1));
        QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 3}));
        // Goes back to the postcode, so that the next start has to read the stored order. The name
        // order set just before would look like an ordinary default.
        QVERIFY(list->handleCommand(Command::SortByPostcode));
    }
    CloseDatabase();

    // The next start: the frame reads the order and opens the list by 403.
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterAddressListWindow});
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    // The list has to come up as the active window of the frame without any command from the test.
    QCOMPARE(frame.activeChild(), list);
    QCOMPARE(qobject_cast<QMdiSubWindow*>(list->parentWidget())->windowTitle(), QStringLiteral("Adressenliste"));
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{2, 3, 1}));
    QCOMPARE(frame.printHint(), std::string("Druckt einen Briefumschlag mit der hervorgehobenen Adresse"));
    frame.closeAllChildWindows();
}

void AddressListWindowTest::sortDialogStoresTheChosenField() {
    openDatabase({address(1, "Adam", 0), address(2, "Berta", 0), address(3, "Clara", 0)});
    addressTable()->FindNummer(1, false);
    // Field 12 is the town. All three were in Berlin; with Zwickau number 1 moves to the end,
    // which separates the town order from the name order.
    addressTable()->SetFieldString(12, "Zwickau");
    addressTable()->Update();
    auto list = showList();
    QVERIFY(list);
    QStringList offered;
    {
        ScopedDialogScript script([&offered](QDialog& dialog) {
            auto* box = findControl<QComboBox>(dialog, 101);
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
            // The dialog has to come up with the current order selected. If it does not, the
            // script cancels, and the check for 12 below fails.
            if (box->currentText() != QStringLiteral("NAME1"))
                return static_cast<int>(QDialog::Rejected);
            box->setCurrentIndex(box->findText(QStringLiteral("ORT")));
            return static_cast<int>(QDialog::Accepted);
        });
        QVERIFY(list->handleCommand(Command::SortOrder));
    }
    // The grid can be sorted by 21 fields. Marks, notes and the three fields named here are not
    // among them.
    QCOMPARE(offered.size(), 21);
    QVERIFY(!offered.contains("PRIVAT") && !offered.contains("ERFDATUM") && !offered.contains("INFO"));
    QVERIFY(!offered.contains("NOTIZ") && !offered.contains("TAG") && offered.contains("NUMMER"));
    QCOMPARE(SettingsFile::ReadInt("OPTIONEN", "KUNDENSORTIERUNG", 0), 12);
    // Numbers 2 and 3 share the town Berlin and come in the order of their records; Zwickau is
    // last.
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{2, 3, 1}));

    // Cancel changes nothing.
    ScopedDialogScript cancel([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    // A cancelled dialog still counts as a handled command, so the result is true while the stored
    // order stays at 12.
    QVERIFY(list->handleCommand(Command::SortOrder));
    QCOMPARE(SettingsFile::ReadInt("OPTIONEN", "KUNDENSORTIERUNG", 0), 12);
}

void AddressListWindowTest::textSearchMarksLiveAddressesWithTheTextAnywhere_data() {
    QTest::addColumn<bool>("markedBefore");
    // -1 means that no question is expected, so no answer is prepared.
    QTest::addColumn<int>("answer"); // to the question about the old marks
    QTest::addColumn<std::vector<int>>("marked");
    QTest::addColumn<QString>("message");
    QTest::newRow("no marks before") << false << -1 << std::vector<int>{1, 2, 3} << "3 Adressen gefunden und markiert.";
    QTest::newRow("old marks kept") << true << static_cast<int>(MessageAnswer::No) << std::vector<int>{1, 2, 3, 4}
                                    << "3 Adressen gefunden.\r\n\r\nSollen die bisherigen Markierungen (1 Adresse) "
                                       "vorher entfernt werden?";
    // An empty message means the text of the box is not compared in this row; that exactly one box
    // appeared is checked all the same.
    QTest::newRow("old marks cleared") << true << static_cast<int>(MessageAnswer::Yes) << std::vector<int>{1, 2, 3}
                                       << "";
    // Cancel drops the whole search: the old mark on number 4 stays and the three hits get none.
    QTest::newRow("search given up") << true << static_cast<int>(MessageAnswer::Cancel) << std::vector<int>{4} << "";
}

void AddressListWindowTest::textSearchMarksLiveAddressesWithTheTextAnywhere() {
    QFETCH(bool, markedBefore);
    QFETCH(int, answer);
    QFETCH(std::vector<int>, marked);
    QFETCH(QString, message);
    // "str" is found in the street of number 1, in capitals in the note of number 2 and in the
    // name of number 3. Number 5 would match with "Strandweg" but is deleted before the search.
    // The ß is written in octal because the e after it is a hexadecimal digit.
    openDatabase({address(1, "Adam", 0, "", "", "Hauptstra\337e 5"), address(2, "Berta", 0),
                  address(3, "Clara Strobel", 0), address(4, "Dora", 0), address(5, "Emil", 0, "", "", "Strandweg")},
                 {"", "Anruf wegen der STRECKE", "", "", ""});
    // Number 5 is deleted: it keeps its deletion and gets no mark.
    QVERIFY(addressTable()->FindNummer(5, false));
    QVERIFY(addressTable()->Delete());
    // Number 4 does not hold the text, so its mark shows whether the old marks were kept or
    // cleared.
    if (markedBefore) {
        QVERIFY(addressTable()->FindNummer(4, false));
        QVERIFY(addressTable()->SetMark(1));
    }
    // The answer is queued before the search starts, because the question comes up in the middle
    // of it.
    if (answer >= 0)
        env_->ui.AnswerNext(static_cast<MessageAnswer>(answer));
    auto list = showList();
    QVERIFY(list);

    ProgressWatcher watcher;
    ScopedDialogScript script([](QDialog& dialog) {
        // A dialog with another title, or a field with another length limit, is cancelled. No
        // search runs then, and the count of progress windows fails.
        if (dialog.windowTitle() != QStringLiteral("Textsuche"))
            return static_cast<int>(QDialog::Rejected);
        auto* text = findControl<QLineEdit>(dialog, 101);
        if (!text || text->maxLength() != 39)
            return static_cast<int>(QDialog::Rejected);
        text->setText(QStringLiteral("str"));
        return static_cast<int>(QDialog::Accepted);
    });
    QVERIFY(list->handleCommand(Command::TextSearch));
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(watcher.message, QStringLiteral("Tabelle wird durchsucht!"));
    // One box: the question when there were marks, else the count.
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    if (!message.isEmpty())
        QCOMPARE(QString::fromStdString(env_->ui.Messages()[0].text), message);

    AddressTable& table = *addressTable();
    // Read through the number index, which covers the live addresses 1 to 4. The deleted number 5
    // is checked separately below.
    std::vector<int> found;
    for (int number = 1; number <= 4; ++number)
        if (IsMarked(table, number))
            found.push_back(number);
    QCOMPARE(found, marked); // 1 street, 2 note only, 3 name
    // A deleted address stays in the file as a flagged record. It was the fifth one appended, so
    // it is reached by its record number and not by its address number.
    QVERIFY(table.GoToRecord(5));
    QVERIFY(table.IsDeleted());
    QVERIFY(!table.IsMarked());
    list->onlyMarkedBox().setChecked(true);
    QCOMPARE(ShownNumbers(list->listView()), marked);
}

void AddressListWindowTest::textSearchCanBeStoppedAndSaysWhenNothingIsFound() {
    std::vector<AddressRecord> many;
    // Enough addresses for the search to be still running when the queued click on the cancel
    // button arrives.
    for (int number = 1; number <= 3000; ++number)
        many.push_back(address(number, "Name " + std::to_string(number), 0));
    openDatabase(many);
    auto list = showList();
    QVERIFY(list);
    // Sets up a script for one dialog, which goes away again when the search returns. Each call is
    // thus independent of the one before.
    const auto search = [&](const char* text) {
        ScopedDialogScript script([text](QDialog& dialog) {
            findControl<QLineEdit>(dialog, 101)->setText(QString::fromLatin1(text));
            return static_cast<int>(QDialog::Accepted);
        });
        list->textSearch();
    };
    // "Abbrechen" while the table is searched: nothing marked, nothing said.
    ProgressWatcher watcher;
    watcher.onShow = [](ProgressDialog& dialog) {
        QVERIFY(dialog.cancelButton());
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Abbrechen"));
        // The click is queued and not made at once, because this code runs while the dialog is
        // still being shown. It takes effect when the search next lets events through. With the
        // button as context, the call is dropped if the button no longer exists.
        QTimer::singleShot(0, dialog.cancelButton(), [&dialog] { dialog.cancelButton()->click(); });
    };
    // Every one of the 3000 names holds "Name", so a search that ran to its end would have marked
    // them all, number 1 included.
    search("Name");
    QCOMPARE(watcher.shown, 1);
    QVERIFY(env_->ui.Messages().empty());
    QVERIFY(!IsMarked(*addressTable(), 1));
    // The second search is left to run to its end.
    watcher.onShow = nullptr;

    search("Zeppelin");
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QCOMPARE(env_->ui.Messages()[0].text, std::string("Keine Adresse enth\xE4lt \"Zeppelin\"."));
    QCOMPARE(env_->ui.Messages()[0].caption, std::string("Nachricht!"));
}

void AddressListWindowTest::textSearchWithoutTextDoesNothing() {
    openDatabase({address(1, "Adam", 0)});
    auto list = showList();
    QVERIFY(list);
    ProgressWatcher watcher;
    {
        // Confirmed with the field as it comes up, which is empty.
        ScopedDialogScript empty([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        list->textSearch();
    }
    {
        ScopedDialogScript cancelled([](QDialog& dialog) {
            // "Adam" would be found, so the missing mark at the end shows that cancelling really
            // prevents the search.
            findControl<QLineEdit>(dialog, 101)->setText(QStringLiteral("Adam"));
            return static_cast<int>(QDialog::Rejected);
        });
        list->textSearch();
    }
    {
        // A character the tables cannot hold is refused, not searched for.
        ScopedDialogScript foreign([](QDialog& dialog) {
            findControl<QLineEdit>(dialog, 101)->setText(QString::fromUtf8("Ad\u0142m"));
            return static_cast<int>(QDialog::Accepted);
        });
        list->textSearch();
    }
    QCOMPARE(watcher.shown, 0);
    QVERIFY(!IsMarked(*addressTable(), 1));
    // One message for three attempts. It comes from the last one: an empty text and a cancelled
    // dialog pass in silence.
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QCOMPARE(env_->ui.Messages()[0].caption, std::string("Warnung!"));
}

void AddressListWindowTest::searchFieldShowsTheAddressesHoldingTheText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::vector<int>>("numbers");
    // In NAME1 order: Braun (12), Hoffmann (6), M\xFCller (2); M\xFCllner (17) is deleted.
    QTest::newRow("m\xC3\xBCll in name 1, name 2 in capitals and the town")
        << QString::fromUtf8("müll") << std::vector<int>{12, 6, 2};
    // Hartmann (15) holds it in name 3, Richter (8), Schulz (4), Zimmermann (13) in phones.
    QTest::newRow("4711 in name 3, phone 4, phone 2 and phone 1")
        << QStringLiteral("4711") << std::vector<int>{15, 8, 4, 13};
    // An empty list of numbers also switches the test to checking the grid's message, which must
    // quote the typed text.
    QTest::newRow("a text nobody holds empties the grid, which says so")
        << QStringLiteral("Xaver") << std::vector<int>{};
    // Hartmann (15), Hoffmann (6), Neumann (11) and Zimmermann (13), in name order.
    QTest::newRow("capitals find small letters") << QStringLiteral("MANN") << std::vector<int>{15, 6, 11, 13};
}

void AddressListWindowTest::searchFieldShowsTheAddressesHoldingTheText() {
    QFETCH(QString, typed);
    QFETCH(std::vector<int>, numbers);
    openDatabase(seventeenAddresses());
    // Müllner would be a hit for "müll". As a deleted address it must appear neither among the
    // hits nor in the full list.
    QVERIFY(addressTable()->FindNummer(17, false));
    QVERIFY(addressTable()->Delete());
    // Walks the records by position and not through the sort order, so filters and search have no
    // part in it. It moves the table's current record.
    const auto marks = [] {
        std::vector<int> marked;
        for (std::int32_t r = 1; r <= addressTable()->RecordCount(); ++r)
            if (addressTable()->GoToRecord(r) && addressTable()->IsMarked())
                marked.push_back(addressTable()->CurrentNummer());
        return marked;
    };
    // The search field only filters. Unlike the search dialog it must not touch marks, so they are
    // compared before, during and after.
    const std::vector<int> marksBefore = marks();
    QCOMPARE(marksBefore, std::vector<int>{9});
    auto list = showList();
    QVERIFY(list);
    // ShownNumbers reads only the rows that fit in the grid, so all sixteen have to be visible for
    // the comparisons to be complete.
    list->resize(760, 600); // every row in sight
    AddressListView& view = list->listView();
    const std::vector<int> everyone = ShownNumbers(view);
    QCOMPARE(everyone.size(), std::size_t{16});

    QLineEdit& field = list->searchField();
    QCOMPARE(field.property(ControlIdProperty).toInt(), 55);
    field.setFocus();
    TypeText(&field, typed);
    QCOMPARE(ShownNumbers(view), numbers);
    // Without hits there is no row to highlight, and the highlighted row is 0.
    QCOMPARE(view.highlightedRow(), numbers.empty() ? 0 : 1);
    if (numbers.empty())
        QVERIFY(view.emptyGridText().contains(typed));
    QCOMPARE(marks(), marksBefore);

    // Escape empties the field and brings every address back; a second
    // Escape in the empty field is not the field's.
    QTest::keyClick(&field, Qt::Key_Escape);
    QVERIFY(field.text().isEmpty());
    QCOMPARE(ShownNumbers(view), everyone);
    QCOMPARE(marks(), marksBefore);
}

void AddressListWindowTest::searchFollowsOrderFiltersAndChangedRecords() {
    std::vector<AddressRecord> addresses = seventeenAddresses();
    // The towns are changed so that the hits come in another order by town than by name; the
    // others stay in Berlin.
    addresses[1].Ort = "Aachen";                    // M\xFCller
    addresses[5].Ort = "Zwickau";                   // Hoffmann
    addresses[11].Privat = AddressRecord::Business; // Braun in M\xFCllheim
    openDatabase(addresses);
    auto list = showList();
    QVERIFY(list);
    AddressListView& view = list->listView();
    QTest::keyClicks(&list->searchField(), "ll");
    // By name: Braun for its town Müllheim, Hoffmann for its name 2, then Müller and Müllner. One
    // more "n" makes "lln", which only Müllner (17) holds.
    QCOMPARE(ShownNumbers(view), (std::vector<int>{12, 6, 2, 17}));
    // A letter more narrows, a letter taken back widens again.
    QTest::keyClicks(&list->searchField(), "n");
    QCOMPARE(ShownNumbers(view), (std::vector<int>{17}));
    QTest::keyClick(&list->searchField(), Qt::Key_Backspace);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{12, 6, 2, 17}));

    // The order of a sort button, kept while the text stays.
    list->sortBy(12);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{2, 17, 12, 6})); // Aachen, Berlin, M\xFCllheim, Zwickau
    list->sortBy(6);

    // Together with the other filters.
    list->setPartnerChoice(PartnerChoice::Business);
    // Braun is the only business address and also a hit, so both conditions apply together.
    QCOMPARE(ShownNumbers(view), (std::vector<int>{12}));
    list->setPartnerChoice(PartnerChoice::All);

    // "Gehe zu" among the hits: the first hit not below the prefix, else the last.
    const auto goTo = [&](const char* prefix) {
        list->goToField().setText(QString::fromLatin1(prefix));
        // setText clears the field's modified flag, which typing would set. It is set by hand so
        // that goToLetter sees the text as typed.
        list->goToField().setModified(true);
        list->goToLetter();
        return ShownNumbers(view);
    };
    // Hoffmann (6) is the first hit from "h" on, and Braun moves out of sight above. For "n" every
    // hit sorts lower, so the last one, Müllner (17), comes to the top.
    QCOMPARE(goTo("h"), (std::vector<int>{6, 2, 17}));
    QCOMPARE(goTo("n"), (std::vector<int>{17}));
    view.moveBy(TableView::First);

    // A record written elsewhere: a hit that no longer holds the text goes
    // at once, a new holder shows after the re-read every save sends.
    QVERIFY(addressTable()->FindNummer(2, false));
    // Field 6 is name 1. "Meier" takes the text "ll" away from number 2, its only place.
    addressTable()->SetFieldString(6, "Meier");
    QVERIFY(addressTable()->Update());
    QVERIFY(addressTable()->FindNummer(7, false));
    // Field 7 is name 2. "Ella" turns number 7 into a new holder of "ll".
    addressTable()->SetFieldString(7, "Ella");
    QVERIFY(addressTable()->Update());
    // Number 2 is gone without any command to the list, since painting the rows again is enough.
    // Number 7 is still missing, as nothing has searched the table anew.
    QCOMPARE(ShownNumbers(view), (std::vector<int>{12, 6, 17}));
    QVERIFY(list->handleCommand(Command::RereadRecords));
    QCOMPARE(ShownNumbers(view), (std::vector<int>{12, 6, 7, 17}));
    // An address appended since is found by the next key, re-read or not.
    appendTo(*addressTable(), ListAddress(18, "Allmann", "", "", "Bonn"));
    // "llm" is held by Allmann alone. The key makes the list search the table again, which is how
    // the appended address is found.
    QTest::keyClicks(&list->searchField(), "m");
    QCOMPARE(ShownNumbers(view), (std::vector<int>{18}));
    QTest::keyClick(&list->searchField(), Qt::Key_Backspace);
    // Back to "ll": Allmann (18) sorts before the earlier hits and takes the first row.
    QCOMPARE(ShownNumbers(view), (std::vector<int>{18, 12, 6, 7, 17}));

    // Down goes on to the grid, Enter opens the highlighted address.
    QTest::keyClick(&list->searchField(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&view));
    QCOMPARE(view.highlightedNumber(), 18);
}

void AddressListWindowTest::screenReadersReadTheRowsOnShowWithTheirMarks() {
    openDatabase(seventeenAddresses());
    auto list = showList();
    QVERIFY(list);
    // The screen reader's table covers the rows on show, so all seventeen have to fit for the row
    // count below.
    list->resize(760, 600); // every row in sight
    AddressListView& view = list->listView();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Adressliste"));
    QAccessibleTableInterface* table = grid->tableInterface();
    // Reads the name column through the accessibility interface, in the order of the grid. It asks
    // for the row count on each call, so it can be used again after the rows have changed.
    const auto firstColumn = [table] {
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names.append(table->cellAt(row, 0)->text(QAccessible::Name));
        return names;
    };
    QCOMPARE(table->rowCount(), 17);
    // One column for each title of the grid; the marker column is not counted.
    QCOMPARE(table->columnCount(), 5);
    // Klein (9) is the one marked address; the mark is said for each of its cells.
    for (int row = 0; row < table->rowCount(); ++row) {
        // The marked row is recognised by its name, so the check does not depend on its place in
        // the sort order.
        const bool klein = table->cellAt(row, 0)->text(QAccessible::Name) == QStringLiteral("Klein");
        for (int column = 0; column < 5; ++column)
            QCOMPARE(table->cellAt(row, column)->text(QAccessible::Description),
                     klein ? QStringLiteral("markiert") : QString());
    }

    // While a text is typed in the search field, the rows are its hits.
    list->searchField().setFocus();
    TypeText(&list->searchField(), QStringLiteral("4711"));
    QCOMPARE(firstColumn(), (QStringList{"Hartmann", "Richter", "Schulz", "Zimmermann"}));
    TypeText(&list->searchField(), QStringLiteral("Xaver"));
    QCOMPARE(table->rowCount(), 0);
    // The second text is typed behind the first without clearing the field, so the description has
    // to quote both together.
    QVERIFY(grid->text(QAccessible::Description).contains(QStringLiteral("4711Xaver")));
}

void AddressListWindowTest::deletingAsksAndRefusesTheOpenAddress() {
    AddressRecord a = address(1, "Adam", 0);
    a.Name2 = "Hans";
    openDatabase({a, address(2, "Berta", 0), address(3, "Clara", 0)});
    // The entry window the list asks is the frame's.
    MainFrame frame;
    // The frame is needed although the list stands outside it: before deleting, the list asks for
    // the address open in the frame's entry window.
    RegisterAddressWindow(frame);
    frame.show();
    frame.setUp();
    auto list = showList();
    QVERIFY(list);
    AddressListView& view = list->listView();

    // Nothing highlighted: nothing asked, nothing deleted.
    QCOMPARE(view.highlightedRow(), 0);
    // The command counts as handled even though there is nothing to delete.
    QVERIFY(list->handleCommand(Command::Delete));
    QVERIFY(env_->ui.Messages().empty());

    // The address open in the entry window is refused.
    frame.sendCommand(Command::OpenAddressWindow);
    auto* entry = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(entry);
    // Number 2 is now the address being edited, the one the list must refuse to delete.
    QVERIFY(entry->loadAddress(2));
    // Thirty pixels below the header lie in the second row, ten pixels in the first. The
    // highlighted number is checked after each click, so a changed row height shows up here and
    // not in the deletion.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, TableView::headerHeight + 30));
    QCOMPARE(view.highlightedNumber(), 2);
    QVERIFY(list->handleCommand(Command::Delete));
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QCOMPARE(env_->ui.Messages()[0].text, std::string("Adresse wird momentan bearbeitet!"));
    QCOMPARE(env_->ui.Messages()[0].caption, std::string("Warnung!"));
    QCOMPARE(env_->ui.Messages()[0].icon, MessageIcon::Information);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 3}));

    // Another address: asked, "no" keeps it, "yes" deletes it.
    env_->ui.Clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, TableView::headerHeight + 10));
    QCOMPARE(view.highlightedNumber(), 1);
    // Two answers are queued for two questions: "no" goes to the Delete command and "yes" to the
    // Del key further down.
    env_->ui.AnswerNext(MessageAnswer::No);
    env_->ui.AnswerNext(MessageAnswer::Yes);
    QVERIFY(list->handleCommand(Command::Delete));
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 3}));
    // Del in the grid asks the same question.
    QTest::keyClick(view.viewport(), Qt::Key_Delete);
    // The question after the key press may come only once events have been processed, so the check
    // waits for the second message.
    QTRY_COMPARE(env_->ui.Messages().size(), std::size_t{2});
    const MessageRequest& question = env_->ui.Messages()[1];
    // Compared to the last control character, including the line break between name 1 and name 2,
    // which is made differently from the others.
    QCOMPARE(question.text, std::string("Adresse\r\n\r\nAdam\n\rHans\r\n\r\nwirklich l\xF6schen?"));
    QCOMPARE(question.caption, std::string("Warnung!"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Stop);
    QCOMPARE(ShownNumbers(view), (std::vector<int>{2, 3}));
    // Deleting flags the record and leaves it in the file, so record 1 can still be reached and
    // asked.
    QVERIFY(addressTable()->GoToRecord(1));
    QVERIFY(addressTable()->IsDeleted());
}

void AddressListWindowTest::recordCommandsScrollTheGrid() {
    std::vector<AddressRecord> addresses;
    for (int i = 1; i <= 40; ++i) {
        char name[16];
        // Two digits make the order by name the same as the order of numbers: "Name 02" comes
        // before "Name 10". Without the zero the top record would not follow the number.
        std::snprintf(name, sizeof name, "Name %02d", i);
        addresses.push_back(address(i, name, 0));
    }
    openDatabase(addresses);
    auto list = showList();
    QVERIFY(list);
    AddressListView& view = list->listView();
    const int rows = view.lastRowIndex() + 1;
    // There must be more addresses than rows, or the commands would have nothing to scroll.
    QVERIFY(rows > 3 && rows < 40);
    QCOMPARE(view.topRecord(), 1);
    QVERIFY(list->handleCommand(Command::Next));
    QCOMPARE(view.topRecord(), rows - 1); // the last row becomes the first
    QVERIFY(list->handleCommand(Command::Previous));
    QCOMPARE(view.topRecord(), 1);
    QVERIFY(list->handleCommand(Command::Last));
    // The last page is full. With 16 rows, record 25 comes to the top and records 25 to 40 are
    // shown.
    QCOMPARE(view.topRecord(), 40 - rows + 1);
    QVERIFY(list->handleCommand(Command::First));
    QCOMPARE(view.topRecord(), 1);
    // The view sits inside the window's margins: 10 left and right, 60 on top, 35 below.
    QCOMPARE(view.geometry(), QRect(10, 82, list->width() - 20, list->height() - 117));
    // Commands of other windows are not the list's.
    QVERIFY(!list->handleCommand(Command::Save));
}

void AddressListWindowTest::narrowScreenScrollsSideways() {
    openDatabase({address(1, "Adam", 0)});
    {
        // On a screen 1024 wide the window needs no bar and makes none. The inner block lets this
        // window go before the narrow one is built.
        auto wide = showList(1024);
        QVERIFY(wide);
        QVERIFY(!wide->horizontalBar());
    }
    // 640 is the screen width the window is told, not the width of the real screen, so the test
    // does not depend on the machine it runs on.
    auto list = showList(640);
    QVERIFY(list);
    list->resize(600, 400);
    QScrollBar* bar = list->horizontalBar();
    QVERIFY(bar);
    QCOMPARE(bar->maximum(), AddressListWindow::ScrollSteps);
    QCheckBox& box = list->onlyMarkedBox();
    QVERIFY(box.geometry().right() > list->width()); // out of reach at first
    bar->setValue(bar->maximum());
    // The box starts at x 580, and every step of the bar moves the controls left by ScrollStep
    // pixels.
    QCOMPARE(box.x(), 580 - AddressListWindow::ScrollSteps * AddressListWindow::ScrollStep);
    QVERIFY(box.geometry().right() < list->width());
    // The go-to field stays above the scroll bar.
    QVERIFY(list->goToField().geometry().bottom() < bar->y());
    // Scrolled back to the start, so the picture shows the window as it first appears.
    bar->setValue(0);
    // The second picture is put beside the main one, with "-narrow" before the extension, so it
    // does not overwrite it.
    QVERIFY(list->grab().save(QStringLiteral(ORVITA_LIST_PICTURE).replace(".png", "-narrow.png")));
}

// From the category list: the partner choice, "nur markierte", the search
// field, the grid under it, "Gehe zu" under the grid, and round again.
void AddressListWindowTest::tabRunsAsTheWindowReads() {
    openDatabase({address(1, "Adam", 0), address(2, "Berta", 0)});
    auto list = showList();
    QVERIFY(list);
    // Qt gives the keyboard focus only in an active window, so the test waits for that before it
    // sets the focus.
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    list->categoryCombo().setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &list->categoryCombo());
    // The widgets in the order Tab has to reach them, starting after the category list and ending
    // there again. The radio button at the front only holds the place for the group, as focus goes
    // to whichever button is checked.
    const std::vector<QWidget*> expected = {list->findChild<QRadioButton*>(),
                                            &list->onlyMarkedBox(),
                                            &list->searchField(),
                                            &list->listView(),
                                            &list->goToField(),
                                            &list->categoryCombo()};
    for (QWidget* next : expected) {
        // The key goes to the widget that has the focus now, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (next == expected.front()) // the checked one of the three partner buttons
            QVERIFY2(qobject_cast<QRadioButton*>(focus), qPrintable(focus ? focus->objectName() : QString()));
        else
            QCOMPARE(focus, next);
    }
}

void AddressListWindowTest::pictureOfTheList() {
    // Changes the look of the whole application from here on. This is the last test, so the others
    // run without it.
    ApplyLook(*qApp);
    // Each row holds name 1, name 2, postcode, town and phone. The octal escapes stand where the
    // next letter would be read as a hexadecimal digit, as in "Schäfer" and "Schröder".
    const char* const names[][5] = {
        {"M\xFCller", "Hans", "10115", "Berlin", "030 1234567"},
        {"Schmidt", "Anna", "20095", "Hamburg", "040 7654321"},
        {"Schneider GmbH", "Einkauf", "80331", "M\xFCnchen", "089 555123"},
        {"Fischer", "J\xFCrgen", "50667", "K\xF6ln", "0221 998877"},
        {"Weber", "Maria", "60311", "Frankfurt am Main", "069 112233"},
        {"Meyer", "Peter", "70173", "Stuttgart", "0711 445566"},
        {"Wagner", "Ursula", "40213", "D\xFCsseldorf", "0211 778899"},
        {"Becker & S\xF6hne KG", "Vertrieb", "04109", "Leipzig", "0341 223344"},
        {"Schulz", "Klaus", "01067", "Dresden", "0351 667788"},
        {"Hoffmann", "Monika", "30159", "Hannover", "0511 990011"},
        {"Sch\344fer", "Wolfgang", "90402", "N\xFCrnberg", "0911 123123"},
        {"Koch", "Sabine", "28195", "Bremen", "0421 456456"},
        {"Bauer", "Thomas", "44135", "Dortmund", "0231 789789"},
        {"Richter", "Claudia", "45127", "Essen", "0201 321321"},
        {"Klein", "Stefan", "47051", "Duisburg", "0203 654654"},
        {"Wolf", "Andrea", "33602", "Bielefeld", "0521 987987"},
        {"Schr\366der", "Michael", "53111", "Bonn", "0228 147147"},
        {"Neumann", "Petra", "48143", "M\xFCnster", "0251 258258"},
        {"Schwarz", "Frank", "76133", "Karlsruhe", "0721 369369"},
        {"Zimmermann", "Birgit", "68159", "Mannheim", "0621 159159"},
        {"Braun", "Markus", "86150", "Augsburg", "0821 357357"},
        {"Kr\xFCger", "Susanne", "65183", "Wiesbaden", "0611 753753"},
        {"Hofmann", "Dieter", "41061", "M\xF6nchengladbach", "02161 951951"},
        {"Hartmann", "Gabriele", "38100", "Braunschweig", "0531 852852"},
        {"Lange", "J\xF6rg", "24103", "Kiel", "0431 741741"},
        {"Schmitt", "Heike", "06108", "Halle (Saale)", "0345 963963"},
    };
    std::vector<AddressRecord> addresses;
    int number = 0;
    for (const auto& row : names) {
        AddressRecord a = ListAddress(++number, row[0], row[1], row[2], row[3], row[4]);
        // Number 4 is Fischer, the only marked address. By name it comes after Bauer, Becker and
        // Braun, so it also stands in the fourth row.
        a.Tag = number == 4 ? 1 : 0;
        addresses.push_back(a);
    }
    openDatabase(addresses);
    auto list = showList();
    QVERIFY(list);
    list->resize(1000, 560);
    list->listView().reset();
    QTest::mouseClick(list->listView().viewport(), Qt::LeftButton, {}, QPoint(100, TableView::headerHeight + 50));
    // Lets pending events such as repaints run, so the picture shows the list after the click.
    QCoreApplication::processEvents();
    const QImage image = list->grab().toImage();
    QVERIFY(image.save(QStringLiteral(ORVITA_LIST_PICTURE)));
    // The marked address (Fischer, fourth in name order) carries the green mark.
    const QImage rows = list->listView().viewport()->grab().toImage();
    bool green = false;
    // Three rows below the header begins the fourth row. Only the marker column is searched, so
    // coloured text elsewhere cannot pass for the mark.
    const int top = TableView::headerHeight + 3 * TableView::rowHeight;
    for (int y = top; y < top + TableView::rowHeight; ++y)
        for (int x = 0; x < TableView::markerWidth; ++x)
            green = green || (QColor(rows.pixel(x, y)).green() > 100 && QColor(rows.pixel(x, y)).red() < 60);
    // One clearly green pixel is enough: green above 100 and red below 60. The exact shade and
    // shape of the mark may change without breaking the test.
    QVERIFY(green);
}

// Creates the application and runs the slots in the order of their declaration. The generated moc
// code is included after it, because the test class is declared in this source file.
QTEST_MAIN(AddressListWindowTest)
#include "AddressListWindowTest.moc"

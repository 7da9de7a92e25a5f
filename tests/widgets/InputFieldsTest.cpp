// The input controls every form uses, offscreen: the date field's year
// window and what it shows once left.

#include "tests/support/TestEnvironment.h"
#include "widgets/DateField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A window with the control under test and a second field to move the focus to.
struct FocusWindow {
    QWidget window;
    QLineEdit* other = nullptr;

    explicit FocusWindow(QWidget* control) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        other = new QLineEdit;
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class InputFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void dateFieldShowsTheFullYearOnceLeft_data();
    void dateFieldShowsTheFullYearOnceLeft();

private:
    std::unique_ptr<TestEnvironment> env_;
};

void InputFieldsTest::dateFieldShowsTheFullYearOnceLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::newRow("99 is 1999") << "1.1.99"
                                << "01.01.1999" << true << 1 << 1 << 1999;
    QTest::newRow("05 is 2005") << "5.3.05"
                                << "05.03.2005" << true << 5 << 3 << 2005;
    QTest::newRow("60 is 1960") << "24.12.60"
                                << "24.12.1960" << true << 24 << 12 << 1960;
    QTest::newRow("day kept as typed until stored") << "31.2.26"
                                                    << "31.02.2026" << true << 3 << 3 << 2026;
    QTest::newRow("four digits of another century") << "5.3.1899"
                                                    << "05.03.1899" << true << 5 << 3 << 1899;
    QTest::newRow("one-digit year refused") << "1.1.5"
                                            << "1.1.5" << false << 22 << 12 << 2026;
    QTest::newRow("three-digit year refused") << "1.1.199"
                                              << "1.1.199" << false << 22 << 12 << 2026;
    QTest::newRow("no year refused") << "1.1."
                                     << "1.1." << false << 22 << 12 << 2026;
}

void InputFieldsTest::dateFieldShowsTheFullYearOnceLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    auto* field = new DateField;
    FocusWindow window(field);
    field->setDate(DateToDayNumber(1, 6, 2020));
    field->setFocus();
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), typed);
    QCOMPARE(field->fieldText(), typed);
    window.other->setFocus();
    QCOMPARE(field->fieldText(), shown);
    QCOMPARE(field->holdsDate(), valid);
    QVERIFY(field->isModified());
    // Invalid text reads as today (the clock of the test environment).
    QCOMPARE(field->date(), DateToDayNumber(day, month, year));
}

QTEST_MAIN(InputFieldsTest)
#include "InputFieldsTest.moc"

// The dial dialog and the modem settings dialog on a real pseudo-terminal
// as the modem: what arrives on the line for dial, redial and hang-up, the
// line settings, the speed-dial list, the refusals, the telephone program's
// URL, and every way of closing. Pictures of both dialogs are written to
// the build directory.

#include "dialing/DialDialog.h"
#include "dialing/ModemDialog.h"
#include "frame/DialogRunner.h"
#include "tests/dialing/PseudoModem.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Controls are looked up by type and numeric id together. The tests use the returned pointer
// unchecked, so the ids and widget types in this file have to stay in step with the dialog's own.
QLineEdit* edit(const QWidget& dialog, int id) { return findControl<QLineEdit>(dialog, id); }
QPushButton* button(const QWidget& dialog, int id) { return findControl<QPushButton>(dialog, id); }
QComboBox* speedDialList(const QWidget& dialog) { return findControl<QComboBox>(dialog, 110); }

// Sets the texts directly instead of sending key events, and leaves field 102 alone. Tests that
// care about 102 fill it themselves.
void type(DialDialog& dialog, const QString& name, const QString& number) {
    edit(dialog, 101)->setText(name);
    edit(dialog, 106)->setText(number);
}

// A choice in the drop-down list as the user makes it.
void choose(DialDialog& dialog, int index) {
    QComboBox* list = speedDialList(dialog);
    list->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // raised by hand after the index is in place.
    emit list->activated(index);
}

// Copies the list in display order, so one comparison checks content, order and length together.
QStringList entries(const QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// The number of entries goes under the plain key FELD and the entries under the same key with an
// index, so two entries give FELD = 2, FELD0 and FELD1. An entry is a name, five blanks and a
// number. The tests call this before they construct the dialog, which shows the stored list as
// soon as it opens.
void storeSpeedDial(const std::vector<std::string>& entries) {
    SettingsFile::WriteInt("KURZWAHL", "FELD", static_cast<std::int16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        SettingsFile::WriteIndexedString("KURZWAHL", "FELD", static_cast<int>(i), entries[i]);
}

// The caption of button 566 tells the state of the dialog: this text while no dial is active,
// Redial while there is one to repeat. Many tests check it beside dialActive() so that the two
// cannot drift apart.
const QString Dial = QStringLiteral("&W\u00e4hlen");
// The default init string, which goes out before every dial.
const std::string Init = "ATQ0V1E1S0=0\r\n";
// Shown once a dial has gone out, whether through the modem or the telephone program, and until it
// is hung up or lost.
const QString Redial = QStringLiteral("&Wahlwiederholung");

} // namespace

// Qt Test calls the private slots by itself. A slot whose name ends in _data fills a table, and
// the slot of the same name without that ending runs once per row. init() and cleanup() surround
// each of these runs, so rows share no environment and can be run singly or in any order.
class DialDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function, because the look belongs to the application
    // object and not to a single dialog.
    void initTestCase() { ApplyLook(*qApp); }
    // A new environment for each run means that recorded messages and opened URLs start empty. The
    // tests that count messages or expect exactly one rely on this.
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void dialSendsThePrefixAndTheDigits_data();
    void dialSendsThePrefixAndTheDigits();
    void lineRunsAt1200EightNoneOne();
    void redialHangsUpClosesAndDialsAgain();
    void speedDialChoiceWhileDialingHangsUpFirst();
    void dialRemembersNewNamesOnly();
    void portOutsideTheModemsIsRefused_data();
    void portOutsideTheModemsIsRefused();
    void deviceThatCannotBeUsedIsTold_data();
    void deviceThatCannotBeUsedIsTold();
    void deviceTheUserMayNotOpenIsExplained();
    void telephoneProgramGetsATelUrl();
    void missingTelephoneProgramIsTold();
    void modemAnswersShowInTheStatusLine_data();
    void modemAnswersShowInTheStatusLine();
    void initStringGoesFirstAndMustBeAnswered_data();
    void initStringGoesFirstAndMustBeAnswered();
    void hangUpLeavesTheLineWhole();
    void modemGoingAwayClosesTheLineAndSaysSo();
    void speedDialEntriesCanBeEditedAndDeleted();
    void modemDialogRefusesAnUndialablePlan();
    void closingHangsUpAndSavesTheList_data();
    void closingHangsUpAndSavesTheList();
    void modemDialogShowsAndStoresTheSettings_data();
    void modemDialogShowsAndStoresTheSettings();
    void modemDialogCancelledWritesNothing();
    void picturesOfBothDialogs();

private:
    // Held from init() to cleanup(). Dialogs and modems that are locals of a test function are
    // destroyed before cleanup() releases it.
    std::unique_ptr<TestEnvironment> env_;
};

// Each row gives the stored prefix, the stored outside line, the number as typed and the exact
// bytes expected after the init string.
void DialDialogTest::dialSendsThePrefixAndTheDigits_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("outsideLine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("tone, slashes, hyphens and blanks dropped") << "ATDT"
                                                               << ""
                                                               << "0221 / 12-34 56" << QByteArray("ATDT0221123456\r\n");
    QTest::newRow("pulse") << "ATDP"
                           << ""
                           << "(0711) 55 66" << QByteArray("ATDP07115566\r\n");
    // An empty prefix makes the test leave the key out altogether, so this row checks the default,
    // ATDP, and not a stored empty string.
    QTest::newRow("no prefix stored dials by pulse") << ""
                                                     << ""
                                                     << "0711" << QByteArray("ATDP0711\r\n");
    // The own country code falls away and the bracketed zero serves as the national one: +49
    // (0)711 / 12-34 becomes 0711 1234, with one leading zero and not two.
    QTest::newRow("own country dialled as national") << "ATDT"
                                                     << ""
                                                     << "+49 (0)711 / 12-34" << QByteArray("ATDT07111234\r\n");
    // For another country the plus sign turns into 00 and the remaining digits follow unchanged:
    // +33 1 23 45 67 gives 00 33 1234567.
    QTest::newRow("foreign country through 00") << "ATDT"
                                                << ""
                                                << "+33 1 23 45 67" << QByteArray("ATDT00331234567\r\n");
    // Letters become the digits of a telephone keypad: F 3, L 5, O 6, W 9, E 3, R 7, S 7, so
    // FLOWERS is sent as 3569377. The hyphen is dropped but the comma is kept, since a modem takes
    // it as a pause.
    QTest::newRow("comma pause stays, keypad letters") << "ATDT"
                                                       << ""
                                                       << "0,0800-FLOWERS" << QByteArray("ATDT0,08003569377\r\n");
    // The outside line stands between the prefix and the number with its comma intact: ATDT, then
    // 0, and then 07115555.
    QTest::newRow("outside line before the number") << "ATDT"
                                                    << "0,"
                                                    << "0711 5555" << QByteArray("ATDT0,07115555\r\n");
}

void DialDialogTest::dialSendsThePrefixAndTheDigits() {
    QFETCH(QString, prefix);
    QFETCH(QString, outsideLine);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    PseudoModem modem;
    // Connects as port 2, where most other tests use 1, so a dial that ignored the stored port
    // would not reach this modem.
    modem.connectAs(2);
    // Settings are written before the dialog is constructed, so the result does not depend on
    // whether it reads them on opening or on dialling.
    if (!prefix.isEmpty())
        SettingsFile::WriteString("MODEM", "Waehlverfahren", prefix.toStdString());
    SettingsFile::WriteString("MODEM", "Amtsholung", outsideLine.toStdString());
    DialDialog dialog(nullptr);
    dialog.show();
    type(dialog, QStringLiteral("Meier"), typed);
    QTest::mouseClick(button(dialog, 566), Qt::LeftButton);
    // received() hands over what has arrived since it was last called. Here that is the whole
    // traffic, so stray bytes before, between or after the two commands make the comparison fail.
    QCOMPARE(QByteArray::fromStdString(modem.received()), QByteArray::fromStdString(Init) + sent);
    QVERIFY(dialog.dialActive());
    QVERIFY(dialog.line().isOpen());
    QCOMPARE(button(dialog, 566)->text(), Redial);
    QVERIFY(env_->ui.Messages().empty());
}

// A pseudo-terminal passes bytes on whatever its speed, so the traffic alone cannot show a wrong
// line setting. The test therefore reads the terminal attributes while the dialog still has the
// line open.
void DialDialogTest::lineRunsAt1200EightNoneOne() {
    PseudoModem modem;
    modem.connectAs(1);
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(modem.received(), Init + "ATDP0711\r\n");
    const termios line = modem.lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B1200));
    QCOMPARE(cfgetispeed(&line), speed_t(B1200));
    // The character size is a field of several bits, so it is masked with CSIZE and compared as a
    // whole. Testing the bits of CS8 alone would not express that.
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    // A clear PARENB means no parity, and a clear CSTOPB in the next check means one stop bit.
    QCOMPARE(line.c_cflag & PARENB, tcflag_t(0));
    QCOMPARE(line.c_cflag & CSTOPB, tcflag_t(0));
    // Hardware flow control has to be off as well. With it on, output could wait for a signal the
    // other side does not give.
    QCOMPARE(line.c_cflag & CRTSCTS, tcflag_t(0));
}

void DialDialogTest::redialHangsUpClosesAndDialsAgain() {
    PseudoModem modem;
    modem.connectAs(1);
    SettingsFile::WriteString("MODEM", "Waehlverfahren", "ATDT");
    DialDialog dialog(nullptr);
    dialog.show();
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711-12"));
    // Hanging up with no dial active sends nothing.
    QTest::mouseClick(button(dialog, 589), Qt::LeftButton);
    QCOMPARE(modem.received(), std::string());

    QTest::mouseClick(button(dialog, 566), Qt::LeftButton);
    QCOMPARE(modem.received(), Init + "ATDT071112\r\n");
    QTest::mouseClick(button(dialog, 566), Qt::LeftButton);
    // The same button now repeats the dial. ATH ends the old one first, and the init string goes
    // out again because the line was closed and opened anew. The order matters: hanging up after
    // the new dial would cut that one off.
    QCOMPARE(modem.received(), "ATH\r\n" + Init + "ATDT071112\r\n");
    const termios open = modem.lineSettings();
    QCOMPARE(cfgetospeed(&open), speed_t(B1200));

    QTest::mouseClick(button(dialog, 589), Qt::LeftButton);
    // The earlier traffic has been read already, so this shows that hanging up sends ATH exactly
    // once and nothing besides.
    QCOMPARE(modem.received(), std::string("ATH\r\n"));
    QVERIFY(!dialog.dialActive());
    QVERIFY(!dialog.line().isOpen());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    // Closed: the line has the settings it had before the dial again.
    const termios line = modem.lineSettings();
    // 9600 differs from the 1200 used for dialling, so a line whose old settings were not put back
    // would be noticed here.
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
    QVERIFY(env_->ui.Messages().empty());
}

void DialDialogTest::speedDialChoiceWhileDialingHangsUpFirst() {
    PseudoModem modem;
    modem.connectAs(1);
    // The first entry splits at its five blanks into "Meier GmbH" and "0711 12", and the single
    // blanks inside both parts survive. The second has one blank before the number and so no place
    // to split.
    storeSpeedDial({"Meier GmbH     0711 12", "ohne Trenner 0221"});
    DialDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(entries(*speedDialList(dialog)),
             QStringList({QStringLiteral("Meier GmbH     0711 12"), QStringLiteral("ohne Trenner 0221")}));
    QCOMPARE(speedDialList(dialog)->currentIndex(), 0);
    // Opening selects the first entry without taking it.
    QCOMPARE(edit(dialog, 101)->text(), QString());

    type(dialog, QStringLiteral("Schulz"), QStringLiteral("0221 99"));
    // Filled so that the choice further down has something to clear. Entries hold just a name and
    // a number, so text left here would belong to the previous person.
    edit(dialog, 102)->setText(QStringLiteral("Abteilung"));
    dialog.dial();
    QCOMPARE(modem.received(), Init + "ATDP022199\r\n");

    // An entry without five blanks changes nothing, the dial stays.
    choose(dialog, 1);
    QCOMPARE(modem.received(), std::string());
    QVERIFY(dialog.dialActive());
    QCOMPARE(edit(dialog, 101)->text(), QStringLiteral("Schulz"));

    choose(dialog, 0);
    // ATH alone: choosing an entry ends the running dial and fills the fields but does not dial
    // the new number.
    QCOMPARE(modem.received(), std::string("ATH\r\n"));
    QVERIFY(!dialog.dialActive());
    QVERIFY(!dialog.line().isOpen());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    QCOMPARE(edit(dialog, 101)->text(), QStringLiteral("Meier GmbH"));
    QCOMPARE(edit(dialog, 102)->text(), QString());
    QCOMPARE(edit(dialog, 106)->text(), QStringLiteral("0711 12"));

    // Chosen again while nothing is dialled: the fields only.
    type(dialog, QStringLiteral("x"), QStringLiteral("1"));
    choose(dialog, 0);
    QCOMPARE(modem.received(), std::string());
    QCOMPARE(edit(dialog, 106)->text(), QStringLiteral("0711 12"));
}

void DialDialogTest::dialRemembersNewNamesOnly() {
    PseudoModem modem;
    modem.connectAs(1);
    // The capitals in the first entry are there for the second dial below, which finds it by the
    // name "Meier" and so must compare without regard to case.
    storeSpeedDial({"MEIER     0711", "Meiers Laden     0221 5"});
    DialDialog dialog(nullptr);
    // A name some entry starts with adds nothing.
    type(dialog, QStringLiteral("Meiers"), QStringLiteral("0221 1"));
    dialog.dial();
    QCOMPARE(modem.received(), Init + "ATDP02211\r\n");
    // "Meiers" is the beginning of "Meiers Laden" but not the whole name, so the entry keeps its
    // own number 0221 5 and does not take over 0221 1.
    QCOMPARE(entries(*speedDialList(dialog)),
             QStringList({QStringLiteral("MEIER     0711"), QStringLiteral("Meiers Laden     0221 5")}));
    // A known name with a corrected number keeps the new number.
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711 2"));
    dialog.dial();
    QCOMPARE(modem.received(), "ATH\r\n" + Init + "ATDP07112\r\n");
    // The full name matches apart from case, so the entry is replaced where it stands: MEIER with
    // 0711 becomes Meier with 0711 2, still at index 0, and the list does not grow.
    QCOMPARE(entries(*speedDialList(dialog)),
             QStringList({QStringLiteral("Meier     0711 2"), QStringLiteral("Meiers Laden     0221 5")}));
    QCOMPARE(speedDialList(dialog)->currentIndex(), 0);
    type(dialog, QStringLiteral("M\u00fcller"), QStringLiteral("0221 2"));
    dialog.dial();
    QCOMPARE(entries(*speedDialList(dialog)).size(), 3);
    // The new entry is selected, and selecting it took nothing from it.
    QCOMPARE(speedDialList(dialog)->currentIndex(), 2);
    // The ATH in front belongs to the previous dial, which was still active. Selecting the new
    // entry from code must not count as a user's choice, or it would hang up the dial just made.
    QCOMPARE(modem.received(), "ATH\r\n" + Init + "ATDP02212\r\n");
    // The stored list is Latin-1, so the umlaut is the single byte FC here, while the fields hold
    // Unicode. The hexadecimal escape ends at the l because that is not a hexadecimal digit.
    QCOMPARE(dialog.speedDial().entries().back(), std::string("M\xFCller     0221 2"));

    // A dial that cannot go out takes no slot.
    type(dialog, QStringLiteral("Schulz"), QStringLiteral("0221 ?"));
    dialog.dial();
    QCOMPARE(entries(*speedDialList(dialog)).size(), 3);
    // The dials before this one gave no message, so the single one counted here comes from the
    // question mark.
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
}

void DialDialogTest::portOutsideTheModemsIsRefused_data() {
    QTest::addColumn<int>("port");
    // -1 stands for no stored port: the test then skips the settings entirely.
    QTest::newRow("modem settings never set") << -1;
    QTest::newRow("KEINE") << 0;
    // The choices run from 0 for KEINE to 5 for the telephone program, so 7 matches none of them.
    QTest::newRow("beyond the list") << 7;
}

void DialDialogTest::portOutsideTheModemsIsRefused() {
    QFETCH(int, port);
    PseudoModem modem;
    // connectAs() stores a port of its own, so the port under test has to be written after it. The
    // modem is connected all the same, to show that a refused dial does not reach it.
    if (port >= 0) {
        modem.connectAs(1);
        SettingsFile::WriteInt("MODEM", "COMPORT", static_cast<std::int16_t>(port));
    }
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    const MessageRequest& shown = env_->ui.Messages().front();
    // Message texts are Latin-1 strings, hence the byte FC for the umlaut.
    QCOMPARE(shown.text, std::string("Ung\xFCltige Modem-Schnittstelle!"));
    QCOMPARE(shown.caption, std::string("Warnung!"));
    QCOMPARE(shown.icon, MessageIcon::Stop);
    QCOMPARE(modem.received(), std::string());
    QVERIFY(!dialog.dialActive());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    // A port beyond the list must not be taken for the telephone program either.
    QVERIFY(env_->ui.OpenedUrls().empty());
}

// "missing", "file" and "held" are keywords that the test replaces with a path. Other values, such
// as /dev/null, are used as the path itself.
void DialDialogTest::deviceThatCannotBeUsedIsTold_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("told");
    QTest::newRow("missing") << "missing"
                             << "ist nicht vorhanden (Datei oder Verzeichnis nicht gefunden)";
    QTest::newRow("regular file") << "file"
                                  << "ist keine serielle Schnittstelle";
    // /dev/null is a character device and can be opened, so neither the kind of file nor a
    // successful open is enough to accept it. It has to be a terminal.
    QTest::newRow("/dev/null") << "/dev/null"
                               << "ist keine serielle Schnittstelle";
    QTest::newRow("held by another program") << "held"
                                             << "wird von einem anderen Programm benutzt";
}

void DialDialogTest::deviceThatCannotBeUsedIsTold() {
    QFETCH(QString, device);
    QFETCH(QString, told);
    PseudoModem modem;
    // A second line object plays the other program. It is declared after the modem and is
    // therefore destroyed before it, and it keeps the device until the test ends.
    ModemLine holder;
    std::string path = device.toStdString();
    if (device == "missing") {
        path = env_->root + "kein-modem";
    } else if (device == "file") {
        path = env_->root + "modem.txt";
        QVERIFY(std::fopen(path.c_str(), "w") != nullptr);
    } else if (device == "held") {
        path = modem.slavePath();
        // The same device is reached under two names: the holder takes it as COM1, and the dialog
        // tries it as COM3 further down.
        SettingsFile::WriteString("MODEM", "COM1", path);
        SettingsFile::WriteString("MODEM", "INITSTRING", "");
        QCOMPARE(holder.dial(1, "", "ATDT1\r\n"), ModemResult::Done);
    }
    SettingsFile::WriteString("MODEM", "COM3", path);
    SettingsFile::WriteInt("MODEM", "COMPORT", 3);
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    const QString text = QString::fromLatin1(env_->ui.Messages().front().text);
    // The message must name both the reason and the device, since the user has to know which
    // setting to correct.
    QVERIFY2(text.contains(told) && text.contains(QString::fromStdString(path)), qPrintable(text));
    QVERIFY(!dialog.line().isOpen());
    QVERIFY(!dialog.dialActive());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    QVERIFY(dialog.speedDial().entries().empty());
    // The modem has seen the holder's dial and nothing from the dialog, so the refusal came before
    // the first byte was written.
    if (device == "held")
        QCOMPARE(modem.received(), std::string("ATDT1\r\n"));
}

// Root opens every device, so a helper program that gives up root first
// (as any other user it runs as itself) dials a device it may not open and
// prints what the dialog did.
void DialDialogTest::deviceTheUserMayNotOpenIsExplained() {
    PseudoModem modem;
    // Root can hand the device to the group serial devices have on Debian.
    if (const group* dialout = ::getgrnam("dialout"); dialout && ::geteuid() == 0)
        QVERIFY(::chown(modem.slavePath().c_str(), static_cast<uid_t>(-1), dialout->gr_gid) == 0);
    // Mode 0 takes the access from the owner too. That matters when the tests run as an ordinary
    // user, who owns the pseudo-terminal.
    QVERIFY(::chmod(modem.slavePath().c_str(), 0) == 0);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper inherits the environment, and this lets it create its dialog without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A leak report at exit would change the helper's exit code, which is checked below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ORVITA_NO_ACCESS_PROBE), {QString::fromStdString(modem.slavePath())});
    QVERIFY(probe.waitForFinished(60000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());

    // The group to join is the device's, unless that is root's own.
    struct stat status {};
    QVERIFY(::stat(modem.slavePath().c_str(), &status) == 0);
    // The library may reuse the storage behind this result at the next group lookup, so none is
    // made until the expected text is complete.
    const group* owner = ::getgrgid(status.st_gid);
    // As root the message has to name the account with id 65534, which the helper runs under then.
    // Otherwise it names the user running the tests.
    const passwd* user = ::getpwuid(::geteuid() == 0 ? 65534 : ::getuid());
    QVERIFY(owner && user);
    std::string expected = "Keine Berechtigung f\xFCr die Modem-Schnittstelle " + modem.slavePath() + "!\r\n\r\n";
    // Advice to join root's group would be wrong, so for group 0 the message sends the user to the
    // administrator instead.
    if (status.st_gid == 0)
        expected += "Lassen Sie sich vom Verwalter des Rechners Lese- und Schreibrechte daf\xFCr geben.";
    else
        expected += std::string("Die Schnittstelle geh\xF6rt der Gruppe \"") + owner->gr_name +
                    "\". Nehmen Sie Ihr Benutzerkonto in diese Gruppe auf (als Verwalter: adduser " + user->pw_name +
                    " " + owner->gr_name + ") und melden Sie sich danach neu an.";
    // Text and caption of the one message; no dial to repeat.
    expected += "\nWarnung!\nactive 0\nbutton &W\xE4hlen\n";
    // The whole output is compared, so an additional message or a different button caption fails
    // as well.
    QCOMPARE(probe.readAllStandardOutput(), QByteArray::fromStdString(expected));
    QCOMPARE(modem.received(), std::string());
}

void DialDialogTest::telephoneProgramGetsATelUrl() {
    PseudoModem modem;
    modem.connectAs(1);
    // Written after connectAs(), which selects port 1. Port 5 is the telephone program, and the
    // connected modem serves to show that nothing goes to it.
    SettingsFile::WriteInt("MODEM", "COMPORT", 5);
    DialDialog dialog(nullptr);
    dialog.show();
    type(dialog, QStringLiteral("Meier"), QStringLiteral("+49 (221) 12 34"));
    QTest::mouseClick(button(dialog, 566), Qt::LeftButton);
    // The international form is kept here: +49 (221) 12 34 becomes +492211234. A modem dial would
    // turn the own country code into a leading zero.
    QCOMPARE(env_->ui.OpenedUrls(), std::vector<std::string>{"tel:+492211234"});
    QCOMPARE(button(dialog, 566)->text(), Redial);
    // Redial hands the number over once more; hanging up only ends it.
    QTest::mouseClick(button(dialog, 566), Qt::LeftButton);
    QCOMPARE(env_->ui.OpenedUrls().size(), std::size_t{2});
    QTest::mouseClick(button(dialog, 589), Qt::LeftButton);
    QCOMPARE(button(dialog, 566)->text(), Dial);
    QVERIFY(env_->ui.Messages().empty());
    QCOMPARE(modem.received(), std::string());

    // No digit: nothing to hand over, and the user is told.
    edit(dialog, 106)->setText(QStringLiteral("unbekannt"));
    dialog.dial();
    QCOMPARE(env_->ui.OpenedUrls().size(), std::size_t{2});
    QCOMPARE(env_->messageTexts(), std::vector<std::string>{"Die Telefonnummer enth\xE4lt keine Ziffern!"});
    QVERIFY(!dialog.dialActive());
}

void DialDialogTest::missingTelephoneProgramIsTold() {
    SettingsFile::WriteInt("MODEM", "COMPORT", 5);
    // The refused URL is still recorded, which lets the test see what was tried.
    env_->ui.RefuseUrls(true);
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711 12"));
    dialog.dial();
    QCOMPARE(env_->ui.OpenedUrls(), std::vector<std::string>{"tel:071112"});
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QVERIFY(QString::fromLatin1(env_->ui.Messages().front().text).contains("kein Telefonprogramm eingerichtet"));
    QVERIFY(!dialog.dialActive());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    // The name is remembered when the dial goes out, so a refused one leaves the list empty.
    QVERIFY(dialog.speedDial().entries().empty());
    // A pause cannot reach a telephone program: refused before it is asked.
    env_->ui.RefuseUrls(false);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0,0711 12"));
    dialog.dial();
    QCOMPARE(env_->ui.OpenedUrls().size(), std::size_t{1});
    QCOMPARE(env_->ui.Messages().size(), std::size_t{2});
}

// Each answer is paired with the status text it must produce. The active column is true even for
// busy, no carrier and silence: the dial stays open for redial or hang-up until the user ends it.
void DialDialogTest::modemAnswersShowInTheStatusLine_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("active");
    QTest::newRow("OK") << "OK" << QStringLiteral("Gew\u00e4hlt \u2013 bitte den H\u00f6rer abnehmen") << true;
    QTest::newRow("CONNECT with speed") << "CONNECT 1200"
                                        << "Verbunden" << true;
    QTest::newRow("BUSY") << "BUSY"
                          << "Besetzt" << true;
    // Modems can be set to answer with numbers instead of words, and 7 is their code for BUSY.
    QTest::newRow("busy, numeric") << "7"
                                   << "Besetzt" << true;
    QTest::newRow("NO CARRIER") << "NO CARRIER"
                                << "Keine Verbindung" << true;
    QTest::newRow("NO DIALTONE") << "NO DIALTONE" << QStringLiteral("Kein W\u00e4hlton") << true;
    // The control characters around the text are removed before it is shown, leaving zz.
    QTest::newRow("garbage") << "\x01zz\x7f"
                             << "Unbekannte Antwort des Modems: zz" << true;
    // An empty answer makes the modem stay silent, so the status comes from the timeout.
    QTest::newRow("silence") << ""
                             << "Modem antwortet nicht" << true;
}

void DialDialogTest::modemAnswersShowInTheStatusLine() {
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(bool, active);
    PseudoModem modem;
    modem.connectAs(1);
    modem.answerDialWith(answer.toStdString());
    DialDialog dialog(nullptr);
    // Shortened so that the silent row ends quickly. It has to be set before the dial starts the
    // wait.
    dialog.line().setAnswerTimeout(std::chrono::milliseconds(150));
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(modem.received(), Init + "ATDP0711\r\n");
    // The answer comes in through the event loop after dial() has returned, so the check repeats
    // while events are processed.
    QTRY_COMPARE(dialog.status(), shown);
    QCOMPARE(dialog.dialActive(), active);
    QVERIFY(env_->ui.Messages().empty());
}

// The dial may follow only after the init string was answered with OK. An error or silence ends
// the attempt with just the init string sent, while an empty init string has nothing to wait for.
void DialDialogTest::initStringGoesFirstAndMustBeAnswered_data() {
    QTest::addColumn<QString>("init");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("answered OK: the dial follows")
        << "ATZ"
        << "OK" << QByteArray("ATZ\r\nATDP0711\r\n") << QStringLiteral("W\u00e4hlt 0711 \u2026");
    QTest::newRow("refused: no dial") << "ATZ"
                                      << "ERROR" << QByteArray("ATZ\r\n") << "Das Modem meldet einen Fehler";
    QTest::newRow("silent: no dial") << "ATZ"
                                     << "" << QByteArray("ATZ\r\n") << "Modem antwortet nicht";
    QTest::newRow("no init string: the dial alone")
        << ""
        << "" << QByteArray("ATDP0711\r\n") << QStringLiteral("W\u00e4hlt 0711 \u2026");
}

void DialDialogTest::initStringGoesFirstAndMustBeAnswered() {
    QFETCH(QString, init);
    QFETCH(QString, answer);
    QFETCH(QByteArray, sent);
    QFETCH(QString, shown);
    PseudoModem modem;
    modem.connectAs(1);
    modem.answerCommandsWith(answer.toStdString());
    // Replaces the default init string, so the traffic expected here does not start with Init.
    SettingsFile::WriteString("MODEM", "INITSTRING", init.toStdString());
    DialDialog dialog(nullptr);
    dialog.line().setAnswerTimeout(std::chrono::milliseconds(150));
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(QByteArray::fromStdString(modem.received()), sent);
    QTRY_COMPARE(dialog.status(), shown);
    // Nothing more goes out later.
    QTest::qWait(200);
    QCOMPARE(modem.received(), std::string());
}

// The test lets go of its own side of the slave, so the program's close is
// the line's last: the hang-up's bytes must all have left before it.
void DialDialogTest::hangUpLeavesTheLineWhole() {
    PseudoModem modem;
    modem.connectAs(1);
    modem.releaseSlave();
    // Without an init string the dial and the hang-up are the whole traffic on the line.
    SettingsFile::WriteString("MODEM", "INITSTRING", "");
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(modem.received(), std::string("ATDP0711\r\n"));
    dialog.hangUp();
    QCOMPARE(modem.received(), std::string("ATH\r\n"));
    QVERIFY(!dialog.line().isOpen());
    QCOMPARE(dialog.status(), QStringLiteral("Aufgelegt"));
}

void DialDialogTest::modemGoingAwayClosesTheLineAndSaysSo() {
    PseudoModem modem;
    modem.connectAs(1);
    // If the test kept its own side of the slave open, the line would have a second holder beside
    // the dialog.
    modem.releaseSlave();
    DialDialog dialog(nullptr);
    type(dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog.dial();
    QCOMPARE(modem.received(), Init + "ATDP0711\r\n");
    // Closing the master is how an unplugged device looks to the slave side: the line hangs up and
    // can no longer be read.
    modem.closeMaster();
    // The dialog learns of the loss through the event loop, so the test waits. Once the line is
    // closed, the state, caption and message must already be in place.
    QTRY_VERIFY(!dialog.line().isOpen());
    QVERIFY(!dialog.dialActive());
    QCOMPARE(button(dialog, 566)->text(), Dial);
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QVERIFY(QString::fromLatin1(env_->ui.Messages().front().text).contains("abgerissen"));
    // Hanging up now has nothing left to do and says nothing more.
    dialog.hangUp();
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
}

void DialDialogTest::speedDialEntriesCanBeEditedAndDeleted() {
    storeSpeedDial({"Meier     0711 1", "Schulz     0221 2", "Bauer     089 3"});
    DialDialog dialog(nullptr);
    dialog.show();
    // Fills the fields from the second entry, so the edit below changes the number and keeps the
    // name Schulz.
    choose(dialog, 1);
    edit(dialog, 106)->setText(QStringLiteral("0221 99"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("editButton")), Qt::LeftButton);
    QCOMPARE(entries(*speedDialList(dialog)),
             QStringList({QStringLiteral("Meier     0711 1"), QStringLiteral("Schulz     0221 99"),
                          QStringLiteral("Bauer     089 3")}));
    // The entry is rewritten where it stands and stays selected, so the delete button that follows
    // acts on the same one.
    QCOMPARE(speedDialList(dialog)->currentIndex(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("deleteButton")), Qt::LeftButton);
    QCOMPARE(entries(*speedDialList(dialog)),
             QStringList({QStringLiteral("Meier     0711 1"), QStringLiteral("Bauer     089 3")}));
    // The index stays at 1, which is now Bauer, the entry that moved up.
    QCOMPARE(speedDialList(dialog)->currentIndex(), 1);
    dialog.close();
    // Closing writes the shortened list: the count falls from 3 to 2, and Bauer moves from FELD2
    // to FELD1. A reader going by the count does not meet the deleted entry.
    QCOMPARE(SettingsFile::ReadInt("KURZWAHL", "FELD", -1), 2);
    QCOMPARE(SettingsFile::ReadString("KURZWAHL", "FELD1", "", 100), std::string("Bauer     089 3"));
}

void DialDialogTest::modemDialogRefusesAnUndialablePlan() {
    ModemDialog dialog(nullptr);
    dialog.show();
    auto* outside = dialog.findChild<QLineEdit*>(QStringLiteral("outsideLineField"));
    // The outside line is sent to the modem as part of the dial command, so text that is not
    // dialable must be turned away here. The pause in "0," further down is allowed.
    outside->setText(QStringLiteral("0;ATZ"));
    dialog.accept();
    // A refused accept() leaves the dialog open, so the user can correct the field without
    // entering the rest again.
    QVERIFY(dialog.isVisible());
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    outside->setText(QStringLiteral("0,"));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.settings().plan.outsideLine, std::string("0,"));
}

void DialDialogTest::closingHangsUpAndSavesTheList_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Schliessen") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
    // Destroying the parent destroys the dialog without a close event, so hanging up and saving
    // must not depend on that event alone.
    QTest::newRow("owner destroyed") << "owner";
}

void DialDialogTest::closingHangsUpAndSavesTheList() {
    QFETCH(QString, way);
    PseudoModem modem;
    modem.connectAs(1);
    // Held by pointer so that one row can destroy it in the middle of the test.
    auto owner = std::make_unique<QWidget>();
    owner->show();
    // The dialog deletes itself after closing. QPointer turns null at that moment, which makes the
    // deletion visible and avoids a dangling pointer.
    QPointer<DialDialog> dialog = DialDialog::open(owner.get());
    QCOMPARE(DialDialog::instance(), dialog.data());
    // There is one dialog at a time: a second open() returns the existing one.
    QCOMPARE(DialDialog::open(owner.get()), dialog.data());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    type(*dialog, QStringLiteral("Meier"), QStringLiteral("0711"));
    dialog->dial();
    QCOMPARE(modem.received(), Init + "ATDP0711\r\n");

    if (way == "button")
        QTest::mouseClick(button(*dialog, 2), Qt::LeftButton);
    else if (way == "escape")
        QTest::keyClick(edit(*dialog, 101), Qt::Key_Escape);
    else if (way == "close")
        dialog->close();
    else
        owner.reset();

    // Checked without waiting: the hang-up has to be finished when the closing call returns, since
    // the program may end right after it.
    QCOMPARE(modem.received(), std::string("ATH\r\n"));
    // The instance is given up at once, although the object itself may live until the event loop
    // deletes it. A new open() in between must not return the dying dialog.
    QCOMPARE(DialDialog::instance(), nullptr);
    QCOMPARE(SettingsFile::ReadInt("KURZWAHL", "FELD", -1), 1);
    QCOMPARE(SettingsFile::ReadString("KURZWAHL", "FELD0", "", 100), std::string("Meier     0711"));
    QTRY_VERIFY(dialog.isNull());
    // The next one starts afresh, with the saved list.
    DialDialog* next = DialDialog::open(owner ? owner.get() : nullptr);
    QVERIFY(next);
    QCOMPARE(entries(*speedDialList(*next)), QStringList({QStringLiteral("Meier     0711")}));
    next->close();
    QTRY_COMPARE(DialDialog::instance(), nullptr);
}

void DialDialogTest::modemDialogShowsAndStoresTheSettings_data() {
    QTest::addColumn<int>("storedPort");
    QTest::addColumn<QString>("storedPrefix");
    QTest::addColumn<int>("chosenPort");
    QTest::addColumn<bool>("chooseTone");
    QTest::addColumn<QString>("shownDevice");
    QTest::addColumn<QString>("savedPrefix");
    // No device is stored for COM2, so the list shows the default /dev/ttyS1. The COM4 row shows
    // the path that the test stored.
    QTest::newRow("COM2 pulse to telephone program tone")
        << 2 << "ATDP" << 5 << true << QStringLiteral("/dev/ttyS1") << "ATDT";
    QTest::newRow("COM4 tone to COM1 pulse") << 4 << "ATDT" << 1 << false << QStringLiteral("/dev/ttyUSB3") << "ATDP";
    // A stored prefix other than plain pulse counts as tone. Accepting with tone still chosen must
    // keep ATX3DT and not shorten it to ATDT.
    QTest::newRow("a prefix edited by hand shows tone and stays")
        << 0 << "ATX3DT" << 0 << true << QString() << "ATX3DT";
    // Switching to pulse does replace it, since a tone prefix would contradict the choice.
    QTest::newRow("a prefix edited by hand goes with the other method")
        << 0 << "ATX3DT" << 0 << false << QString() << "ATDP";
}

void DialDialogTest::modemDialogShowsAndStoresTheSettings() {
    QFETCH(int, storedPort);
    QFETCH(QString, storedPrefix);
    QFETCH(int, chosenPort);
    QFETCH(bool, chooseTone);
    QFETCH(QString, shownDevice);
    QFETCH(QString, savedPrefix);
    SettingsFile::WriteInt("MODEM", "COMPORT", static_cast<std::int16_t>(storedPort));
    SettingsFile::WriteString("MODEM", "Waehlverfahren", storedPrefix.toStdString());
    SettingsFile::WriteString("MODEM", "INITSTRING", "ATZ");
    SettingsFile::WriteString("MODEM", "COM4", "/dev/ttyUSB3");
    // What the dialog showed on opening.
    struct Shown {
        QString title;
        QStringList ports;
        int port = -1;
        bool pulse = false;
        bool tone = false;
        QString initString;
        QString device;
    };
    // A list and not a single record, so that its size proves the dialog was opened exactly once.
    std::vector<Shown> runs;
    // The script stands in for the user: it receives the dialog when it would run modally, and its
    // return value becomes the result. It captures the locals by reference and must not outlive
    // them.
    ScopedDialogScript script([&](QDialog& dialog) {
        auto* ports = findControl<QComboBox>(dialog, 101);
        auto* init = findControl<QLineEdit>(dialog, 102);
        auto* tone = findControl<QRadioButton>(dialog, 103);
        auto* pulse = findControl<QRadioButton>(dialog, 104);
        auto* device = dialog.findChild<QComboBox*>(QStringLiteral("deviceList"));
        // With a control missing the script rejects and records nothing, so the test fails at the
        // size check below instead of crashing on a null pointer.
        if (!ports || !init || !tone || !pulse || !device || !findControl<QPushButton>(dialog, 1) ||
            !findControl<QPushButton>(dialog, 2) || !findControl<QPushButton>(dialog, 704))
            return static_cast<int>(QDialog::Rejected);
        // Recorded before the changes that follow. The values are matched to the members of Shown
        // by position, so both orders have to agree.
        runs.push_back({dialog.windowTitle(), entries(*ports), ports->currentIndex(), pulse->isChecked(),
                        tone->isChecked(), init->text(), device->currentText()});
        ports->setCurrentIndex(chosenPort);
        (chooseTone ? tone : pulse)->setChecked(true);
        init->setText(QStringLiteral("AT&F"));
        return static_cast<int>(QDialog::Accepted);
    });
    ModemDialog::run(nullptr);
    QCOMPARE(runs.size(), std::size_t{1});
    const Shown& shown = runs.front();
    QCOMPARE(shown.title, QStringLiteral("Modem Einstellungen"));
    QCOMPARE(shown.ports, QStringList({"KEINE", "COM1", "COM2", "COM3", "COM4", "Telefonprogramm"}));
    QCOMPARE(shown.port, storedPort);
    QCOMPARE(shown.pulse, storedPrefix == QStringLiteral("ATDP"));
    QCOMPARE(shown.tone, !shown.pulse);
    QCOMPARE(shown.initString, QStringLiteral("ATZ"));
    QCOMPARE(shown.device, shownDevice);
    QCOMPARE(SettingsFile::ReadInt("MODEM", "COMPORT", -1), chosenPort);
    QCOMPARE(SettingsFile::ReadString("MODEM", "Waehlverfahren", "", 20), savedPrefix.toStdString());
    QCOMPARE(SettingsFile::ReadString("MODEM", "INITSTRING", "", 40), std::string("AT&F"));
    // Choosing another port must not disturb the device stored for this one.
    QCOMPARE(SettingsFile::ReadString("MODEM", "COM4", "", 40), std::string("/dev/ttyUSB3"));
}

void DialDialogTest::modemDialogCancelledWritesNothing() {
    ScopedDialogScript script([](QDialog& dialog) {
        // Changes the port first, so that cancelling has something to discard.
        findControl<QComboBox>(dialog, 101)->setCurrentIndex(3);
        return static_cast<int>(QDialog::Rejected);
    });
    ModemDialog::run(nullptr);
    // The port is read as text with a default no number could equal, so a key that was never
    // written is told apart from a stored 0.
    QCOMPARE(SettingsFile::ReadString("MODEM", "COMPORT", "(none)", 20), std::string("(none)"));
}

void DialDialogTest::picturesOfBothDialogs() {
    storeSpeedDial({"Meier GmbH     0711 / 12 34 56", "Schulz     +49 (221) 98 76"});
    // A valid port without a modem behind it is enough, because the test does not dial.
    SettingsFile::WriteInt("MODEM", "COMPORT", 1);
    {
        DialDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Automatisch w\u00e4hlen"));
        edit(dialog, 101)->setText(QStringLiteral("Berta Beispiel"));
        edit(dialog, 102)->setText(QStringLiteral("Gesch\u00e4ftsf\u00fchrung"));
        edit(dialog, 106)->setText(QStringLiteral("0221 / 12 34-5"));
        // The picture directory is a string literal set by the build and is joined to the file
        // name at compile time. A failed save, for example into a directory that does not exist,
        // fails the test.
        QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/DIALDLG.png")));
        dialog.close();
    }
    ModemDialog modemDialog(nullptr);
    modemDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modemDialog));
    QVERIFY(modemDialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/MODEMDLG.png")));
}

// Supplies main() with the application object that initTestCase() and the widgets need. The moc
// output is included after it because the test class is declared in a source file and not in a
// header.
QTEST_MAIN(DialDialogTest)
#include "DialDialogTest.moc"

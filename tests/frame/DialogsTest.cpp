// The frame's own dialogs, found by their controlId and answered by script.

#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/HelpWindow.h"
#include "frame/MainFrame.h"
#include "frame/StatusWindow.h"
#include "tests/frame/FrameTestSupport.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/DirectoryDialog.h"
#include "widgets/Look3D.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Opens the frame's dialogs by command, or a directory dialog directly, finds the controls by
// number, works them as a user would, and checks what is left behind. A dialog opened by a command
// is answered by a script that must be in place before the command is sent, because the dialog
// runs inside that call. Results show up in the settings, in the messages recorded by the test
// environment, in the frame's bars and, for directories, on disk. Directory tests work below the
// environment's temporary root, and the help window, which is not modal, is reached through its
// single instance.
QListWidgetItem* itemNamed(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    // Null for a missing entry is a result the tests use, for instance to show that a hidden
    // directory is not listed. With duplicates the first one wins.
    return found.isEmpty() ? nullptr : found.front();
}

// Pictures of the dialogs for looking at them, beside the build's frame.png.
QString picturePath(const char* dialog) {
    // The directory macro must expand to a string literal, since it is joined to the file name
    // pattern at compile time: OPTIONDLG becomes OPTIONDLG.png in that directory.
    return QStringLiteral(ORVITA_PICTURE_DIR "/%1.png").arg(QLatin1String(dialog));
}

// The directory the directory dialog's label says OK takes.
QString shownChoice(const QLabel* label) {
    const QString prefix = QString::fromUtf8("Gew\xC3\244hlt: ");
    // Without the expected prefix the whole text comes back marked, so the comparison in the test
    // fails and shows what the label really said.
    return label->text().startsWith(prefix) ? label->text().mid(prefix.size()) : "(unlabelled) " + label->text();
}

} // namespace

// Each slot makes its own environment, so settings, messages and files do not pass from one test
// to the next. Slots ending in _data supply the rows for the slot of the same name.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the saved pictures show the dialogs in the program's
    // look.
    void initTestCase() { ApplyLook(*qApp); }
    void optionDialogWritesTheDisplaySettings_data();
    void optionDialogWritesTheDisplaySettings();
    void optionDialogCancelledWritesNothing();
    void footerTextDialog();
    void directoryDialogChoosesLikeTheFileDialog();
    void directoryDialogTakesATypedPath_data();
    void directoryDialogTakesATypedPath();
    void directoryDialogOffersToCreateAMissingDirectory_data();
    void directoryDialogOffersToCreateAMissingDirectory();
    void aboutAndHelp();
    void helpWindowClosesWithEscapeAndWithTheFrame();
};

void DialogsTest::optionDialogWritesTheDisplaySettings_data() {
    // The columns name the state to be chosen in the dialog, not the one it starts from; both bars
    // start switched on.
    QTest::addColumn<bool>("side");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("both bars, vertical") << true << true << false;
    QTest::newRow("no side bar, horizontal") << false << true << true;
    QTest::newRow("no bars") << false << false << false;
}

void DialogsTest::optionDialogWritesTheDisplaySettings() {
    QFETCH(bool, side);
    QFETCH(bool, top);
    QFETCH(bool, horizontal);
    TestEnvironment env;
    // Stores the opposite of what the row will choose, so the arrangement found at the end must
    // come from the dialog. A row with horizontal true starts from 0, which is vertical.
    SettingsFile::WriteInt("OPTIONEN", "FENSTERANORDNUNG", horizontal ? 0 : 1);
    MainFrame frame;
    frame.show();
    bool opened = false;
    QString title;
    // The script runs while trigger() below is still executing, so its captured variables are
    // filled by the time the checks read them.
    ScopedDialogScript script([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* sideBox = findControl<QCheckBox>(dialog, 101);
        auto* topBox = findControl<QCheckBox>(dialog, 109);
        auto* vertical = findControl<QRadioButton>(dialog, 107);
        auto* across = findControl<QRadioButton>(dialog, 108);
        // A missing control rejects the dialog and leaves opened false, so the test fails on its
        // own check instead of using a null pointer.
        if (!sideBox || !topBox || !vertical || !across)
            return static_cast<int>(QDialog::Rejected);
        // It opens on the frame's settings.
        opened = sideBox->isChecked() && topBox->isChecked() && vertical->isChecked() == horizontal;
        dialog.grab().save(picturePath("OPTIONDLG"));
        sideBox->setChecked(side);
        topBox->setChecked(top);
        (horizontal ? across : vertical)->setChecked(true);
        // Button 1 is clicked rather than accept() called, so the dialog's own handling of OK does
        // the writing. The result read afterwards is whatever that click left.
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::ScreenOptions)->trigger();
    QCOMPARE(title, QStringLiteral("Bildschirmanzeige"));
    QVERIFY(opened);
    // Read as text with an empty default, so a key that was never written cannot pass for 0.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "SIDEBAR", "", 5), std::string(side ? "1" : "0"));
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "SPEEDBAR", "", 5), std::string(top ? "1" : "0"));
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "FENSTERANORDNUNG", "", 5), std::string(horizontal ? "1" : "0"));
    // The bars must follow without a restart, and a bar switched off is gone: its accessor returns
    // null.
    QCOMPARE(frame.sideBar() != nullptr, side);
    QCOMPARE(frame.topBar() != nullptr, top);
    QCOMPARE(frame.tileArrangement(), horizontal ? TileArrangement::Horizontal : TileArrangement::Vertical);
}

void DialogsTest::optionDialogCancelledWritesNothing() {
    TestEnvironment env;
    MainFrame frame;
    ScopedDialogScript script([](QDialog& dialog) {
        // A real change is made first; cancelling an untouched dialog would not show that the
        // change is dropped.
        findControl<QCheckBox>(dialog, 101)->setChecked(false);
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::ScreenOptions);
    // Getting the default back means the key is still absent. Cancel must not even write the old
    // value.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "SIDEBAR", "none", 5), std::string("none"));
    QVERIFY(frame.sideBar());
}

void DialogsTest::footerTextDialog() {
    TestEnvironment env;
    MainFrame frame;
    QString shownAtStart;
    int maxLength = 0;
    ScopedDialogScript script([&](QDialog& dialog) {
        auto* field = findControl<QLineEdit>(dialog, 101);
        shownAtStart = field->text();
        // Read while the dialog exists and compared after it has closed, like the text it opens
        // with.
        maxLength = field->maxLength();
        field->setText(QStringLiteral("Meine Gr\u00fc\u00dfe"));
        dialog.grab().save(picturePath("IDLETEXTDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::FooterText);
    QVERIFY(shownAtStart.startsWith(QStringLiteral("ORVITA V 2.0")));
    QCOMPARE(maxLength, 79);
    // The settings hold one byte per character: FC and DF. The second is written in octal because
    // a hex escape would also swallow the e that follows it.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "FUSSZEILENTEXT", "", 80), std::string("Meine Gr\xFC\337e"));
    // One message and no more: saving the text is followed by the notice that it takes a restart.
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().text,
             std::string("Starten Sie das Programm neu,\r\num diese Funktion wirksam zu machen!"));
    QCOMPARE(env.ui.Messages().front().caption, std::string("ORVITA V2.0"));
    QCOMPARE(env.ui.Messages().front().icon, MessageIcon::Information);
    // The footer in use changes only with the next start.
    QVERIFY(frame.statusWindow()->idleText().startsWith(QStringLiteral("ORVITA V 2.0")));

    // A character the settings cannot hold is refused, the old text kept.
    env.ui.Clear();
    // Answers the second opening of the dialog, although the first script is still in scope.
    // Clearing the messages before it lets the count below start from zero.
    ScopedDialogScript euro([](QDialog& dialog) {
        findControl<QLineEdit>(dialog, 101)->setText(QStringLiteral("Preis \u20ac \u0141"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::FooterText);
    // Still the first text, whole: the refused one is neither stored with substitutes nor cut
    // short.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "FUSSZEILENTEXT", "", 80), std::string("Meine Gr\xFC\337e"));
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().caption, std::string("Warnung!"));
}

void DialogsTest::directoryDialogChoosesLikeTheFileDialog() {
    TestEnvironment env;
    std::filesystem::create_directories(env.root + "daten/alt");
    // Gives the file list an entry; clicking it later must lead the choice back to the directory
    // itself.
    WriteBytes(env.root + "daten/ADRESSEN.DBF", "x");
    DirectoryDialog dialog(nullptr, QString::fromStdString(env.root + "daten"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Datenverzeichnis ausw\u00e4hlen"));
    auto* label = findControl<QLabel>(dialog, 101);
    auto* files = findControl<QListWidget>(dialog, 102);
    auto* directories = findControl<QListWidget>(dialog, 103);
    auto* path = findControl<QLineEdit>(dialog, 100);
    auto* ok = findControl<QPushButton>(dialog, 1);
    auto* cancel = findControl<QPushButton>(dialog, 2);
    // One check for the six controls, so that the pointers can be used without further tests
    // below.
    QVERIFY(label && files && directories && path && ok && cancel);
    dialog.show();
    // It opens at the directory given, which OK takes as it is.
    QVERIFY(path->isVisible());
    // The directory was given without a slash at its end; label and field show it with one, the
    // form chosenDirectory() returns too.
    QCOMPARE(shownChoice(label), QString::fromStdString(env.root + "daten/"));
    QCOMPARE(path->text(), QString::fromStdString(env.root + "daten/"));
    QVERIFY(itemNamed(*files, QStringLiteral("ADRESSEN.DBF")));
    QVERIFY(itemNamed(*directories, QStringLiteral("..")));
    QVERIFY(ok->isEnabled());
    // Cancel is the default button, which is why Enter in a list further down closes the dialog
    // without choosing.
    QVERIFY(cancel->isDefault());

    // A single click chooses a directory, and the label says so; a double
    // click enters one.
    QListWidgetItem* alt = itemNamed(*directories, QStringLiteral("alt"));
    QVERIFY(alt);
    // The list's signals are emitted directly, so the test depends neither on row positions nor on
    // the double click interval.
    emit directories->itemClicked(alt);
    QCOMPARE(shownChoice(label), QString::fromStdString(env.root + "daten/alt/"));
    QVERIFY(dialog.grab().save(picturePath("DIRDLG")));
    emit directories->itemActivated(itemNamed(*directories, QStringLiteral("..")));
    // The parent entry leads up to the root of the test, and entering a directory also moves the
    // choice there.
    QCOMPARE(dialog.currentDirectory(), QString::fromStdString(env.root));
    QCOMPARE(shownChoice(label), QString::fromStdString(env.root));
    emit directories->itemActivated(itemNamed(*directories, QStringLiteral("daten")));
    emit directories->itemClicked(itemNamed(*directories, QStringLiteral("alt")));
    emit files->itemClicked(itemNamed(*files, QStringLiteral("ADRESSEN.DBF")));
    // Three steps back to this: entering daten, choosing alt inside it, then clicking a file,
    // which withdraws alt in favour of the listed directory.
    QCOMPARE(shownChoice(label), QString::fromStdString(env.root + "daten/"));
    ok->click();
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(dialog.chosenDirectory(), QString::fromStdString(env.root + "daten/"));

    // Enter in the lists cancels.
    DirectoryDialog second(nullptr, QString::fromStdString(env.root + "daten"));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // A directory is chosen first, so that Enter would have something to accept; the dialog must
    // be rejected all the same.
    emit findControl<QListWidget>(second, 103)->itemClicked(itemNamed(*findControl<QListWidget>(second, 103), "alt"));
    findControl<QListWidget>(second, 103)->setFocus();
    QTest::keyClick(findControl<QListWidget>(second, 103), Qt::Key_Return);
    QCOMPARE(second.result(), static_cast<int>(QDialog::Rejected));
}

void DialogsTest::directoryDialogTakesATypedPath_data() {
    // An @ stands for the temporary directory, which is not known yet when the rows are built; the
    // test puts it in.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken"); // below the temporary directory
    QTest::newRow("absolute") << "@daten/alt"
                              << "daten/alt/";
    QTest::newRow("relative to the listed directory") << "alt"
                                                      << "daten/alt/";
    // Starting from daten this goes up, back into daten, stays there for the dot and enters alt.
    // The result must come out cleaned of those steps.
    QTest::newRow("up and down again") << "../daten/./alt/"
                                       << "daten/alt/";
}

void DialogsTest::directoryDialogTakesATypedPath() {
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    TestEnvironment env;
    const QString root = QString::fromStdString(env.root);
    std::filesystem::create_directories(env.root + "daten/alt");
    DirectoryDialog dialog(nullptr, root + "daten");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* path = findControl<QLineEdit>(dialog, 100);
    // The field starts out filled with the current directory, so the typed text would otherwise be
    // added to it.
    path->clear();
    QTest::keyClicks(path, typed.replace(QLatin1Char('@'), root));
    // Checked before OK is pressed: the label has to follow the typing, or the user could not see
    // what a relative path leads to.
    QCOMPARE(shownChoice(findControl<QLabel>(dialog, 101)), root + taken);
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(dialog.chosenDirectory(), root + taken);
    // The directory exists, so the dialog must not ask whether to create it.
    QVERIFY(env.ui.Messages().empty());

    // Enter in the field enters an existing directory instead of closing.
    DirectoryDialog second(nullptr, root);
    second.show();
    auto* field = findControl<QLineEdit>(second, 100);
    field->setFocus();
    field->setText(root + taken);
    QTest::keyClick(field, Qt::Key_Return);
    // The first Enter made the dialog list the typed directory and must leave it open.
    QVERIFY(second.isVisible());
    QCOMPARE(second.currentDirectory(), root + taken);
    // Enter again, on the directory now listed, takes it: the field is
    // filled with the start directory, so Enter alone chooses it.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(second.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(second.chosenDirectory(), root + taken);
}

void DialogsTest::directoryDialogOffersToCreateAMissingDirectory_data() {
    // The answer given to the question; files, dialog and choice are all judged by it.
    QTest::addColumn<bool>("create");
    QTest::newRow("Ja: created and taken") << true;
    QTest::newRow("Nein: nothing created, the dialog stays") << false;
}

void DialogsTest::directoryDialogOffersToCreateAMissingDirectory() {
    QFETCH(bool, create);
    TestEnvironment env;
    // The default data directory before the first start: inside a hidden
    // directory, and not there yet.
    std::filesystem::create_directories(env.root + "home/.local/share");
    // A second hidden directory that is not on the wanted path. Whether it is listed shows how the
    // dialog treats hidden entries.
    std::filesystem::create_directories(env.root + "home/.cache");
    std::filesystem::create_directories(env.root + "home/Dokumente");
    const std::string wanted = env.root + "home/.local/share/orvita/";
    DirectoryDialog dialog(nullptr, QString::fromStdString(wanted));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The wanted directory does not exist, so the dialog lists the nearest parent that does, while
    // the label still names the missing one.
    QCOMPARE(dialog.currentDirectory(), QString::fromStdString(env.root + "home/.local/share/"));
    QCOMPARE(shownChoice(findControl<QLabel>(dialog, 101)), QString::fromStdString(wanted));

    // Hidden directories are listed while the choice lies inside one.
    emit findControl<QListWidget>(dialog, 103)
        ->itemActivated(itemNamed(*findControl<QListWidget>(dialog, 103), QStringLiteral("..")));
    emit findControl<QListWidget>(dialog, 103)
        ->itemActivated(itemNamed(*findControl<QListWidget>(dialog, 103), QStringLiteral("..")));
    // Two steps up, from share through .local to home. The choice now lies in no hidden directory.
    QCOMPARE(dialog.currentDirectory(), QString::fromStdString(env.root + "home/"));
    auto* directories = findControl<QListWidget>(dialog, 103);
    QVERIFY(!itemNamed(*directories, QStringLiteral(".cache")));
    QVERIFY(itemNamed(*directories, QStringLiteral("Dokumente")));
    auto* path = findControl<QLineEdit>(dialog, 100);
    path->clear();
    // Relative to home/, which stays listed: typing alone moves the choice into a hidden
    // directory, and the list has to bring up the hidden entries.
    QTest::keyClicks(path, QStringLiteral(".local/share/orvita"));
    QVERIFY(itemNamed(*directories, QStringLiteral(".cache")));
    QVERIFY(itemNamed(*directories, QStringLiteral(".local")));
    QCOMPARE(shownChoice(findControl<QLabel>(dialog, 101)), QString::fromStdString(wanted));

    // Queued before the click, because the question is asked and answered while click() is
    // running.
    env.ui.AnswerNext(create ? MessageAnswer::Yes : MessageAnswer::No);
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QVERIFY(env.ui.Messages().front().text.find("Verzeichnis anlegen?") != std::string::npos);
    // The question must name the full path, since the user may have typed just part of it.
    QVERIFY(env.ui.Messages().front().text.find(wanted) != std::string::npos);
    QCOMPARE(env.ui.Messages().front().buttons, MessageButtons::YesNo);
    QCOMPARE(std::filesystem::is_directory(wanted), create);
    // After a No the dialog stays open for another choice; after a Yes it closes with the new
    // directory taken.
    QCOMPARE(dialog.isVisible(), !create);
    if (create) {
        QCOMPARE(dialog.chosenDirectory(), QString::fromStdString(wanted));
        // Addresses are personal: the directory is the user's alone, whatever
        // the umask says.
        QCOMPARE(std::filesystem::status(wanted).permissions() & std::filesystem::perms::all,
                 std::filesystem::perms::owner_all);
    }
}

void DialogsTest::aboutAndHelp() {
    TestEnvironment env;
    MainFrame frame;
    QStringList texts;
    bool picture = false;
    ScopedDialogScript script([&](QDialog& dialog) {
        // Gathered inside the script because the dialog's labels are read while it is open; the
        // version is looked up afterwards.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        dialog.grab().save(picturePath("ABOUT"));
        // The label must exist and hold an image; a resource that failed to load would leave a
        // null pixmap.
        picture = findControl<QLabel>(dialog, 2678) && !findControl<QLabel>(dialog, 2678)->pixmap().isNull();
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::About)->trigger();
    QVERIFY(texts.contains(QStringLiteral("Version 2.0")));
    QVERIFY(picture);

    frame.commandAction(Command::Help)->trigger();
    // The help window is not modal, so trigger() returns with it open. No script is involved, and
    // it is fetched through its instance.
    HelpWindow* help = HelpWindow::instance();
    QVERIFY(help);
    QCOMPARE(help->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    QVERIFY(help->toPlainText().contains(QStringLiteral("Inhalt")));
    // The instance is reached statically, not through this frame, so it is closed here and not
    // left open for the next test.
    help->close();
}

void DialogsTest::helpWindowClosesWithEscapeAndWithTheFrame() {
    TestEnvironment env;
    MainFrame frame;
    frame.show();
    frame.sendCommand(Command::Help);
    // A QPointer becomes null when its object is deleted, which lets the test tell a destroyed
    // window from a hidden one.
    QPointer<HelpWindow> help = HelpWindow::instance();
    QVERIFY(help && help->isVisible());
    QTest::keyClick(help, Qt::Key_Escape);
    // Polled, because the deletion may wait for the event loop after the key has been handled.
    QTRY_VERIFY(!help);

    // Left open, it must not keep the program running once the frame closes.
    frame.sendCommand(Command::Help);
    // The first window is gone, so this must be a new one; the old pointer could not serve for the
    // second half.
    help = HelpWindow::instance();
    QVERIFY(help && help->isVisible());
    frame.sendCommand(Command::Exit);
    QVERIFY(!frame.isVisible());
    QTRY_VERIFY(!help);
    // Goes through the remaining top-level windows: a visible one would keep a Qt application from
    // quitting after its last window closes. A failure names the window by object name and title.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName() + window->windowTitle()));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"

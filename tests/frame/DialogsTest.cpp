// The frame's own dialogs, found by their controlId and answered by script.

#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/DirectoryDialog.h"
#include "frame/HelpWindow.h"
#include "frame/MainFrame.h"
#include "frame/StatusWindow.h"
#include "tests/frame/FrameTestSupport.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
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

QListWidgetItem* itemNamed(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// Pictures of the dialogs for looking at them, beside the build's frame.png.
QString picturePath(const char* dialog) {
    return QStringLiteral(ORVITA_PICTURE_DIR "/%1.png").arg(QLatin1String(dialog));
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApplyLook(*qApp); }
    void optionDialogWritesTheDisplaySettings_data();
    void optionDialogWritesTheDisplaySettings();
    void optionDialogCancelledWritesNothing();
    void footerTextDialog();
    void directoryDialogChoosesLikeTheFileDialog();
    void aboutAndHelp();
    void helpWindowClosesWithEscapeAndWithTheFrame();
};

void DialogsTest::optionDialogWritesTheDisplaySettings_data() {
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
    SettingsFile::writeInt("OPTIONEN", "FENSTERANORDNUNG", horizontal ? 0 : 1);
    MainFrame frame;
    frame.show();
    bool opened = false;
    QString title;
    ScopedDialogScript script([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* sideBox = findControl<QCheckBox>(dialog, 101);
        auto* topBox = findControl<QCheckBox>(dialog, 109);
        auto* vertical = findControl<QRadioButton>(dialog, 107);
        auto* across = findControl<QRadioButton>(dialog, 108);
        if (!sideBox || !topBox || !vertical || !across)
            return static_cast<int>(QDialog::Rejected);
        // It opens on the frame's settings.
        opened = sideBox->isChecked() && topBox->isChecked() && vertical->isChecked() == horizontal;
        dialog.grab().save(picturePath("OPTIONDLG"));
        sideBox->setChecked(side);
        topBox->setChecked(top);
        (horizontal ? across : vertical)->setChecked(true);
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::ScreenOptions)->trigger();
    QCOMPARE(title, QStringLiteral("Bildschirmanzeige"));
    QVERIFY(opened);
    QCOMPARE(SettingsFile::readString("OPTIONEN", "SIDEBAR", "", 5), std::string(side ? "1" : "0"));
    QCOMPARE(SettingsFile::readString("OPTIONEN", "SPEEDBAR", "", 5), std::string(top ? "1" : "0"));
    QCOMPARE(SettingsFile::readString("OPTIONEN", "FENSTERANORDNUNG", "", 5), std::string(horizontal ? "1" : "0"));
    QCOMPARE(frame.sideBar() != nullptr, side);
    QCOMPARE(frame.topBar() != nullptr, top);
    QCOMPARE(frame.tileArrangement(), horizontal ? TileArrangement::Horizontal : TileArrangement::Vertical);
}

void DialogsTest::optionDialogCancelledWritesNothing() {
    TestEnvironment env;
    MainFrame frame;
    ScopedDialogScript script([](QDialog& dialog) {
        findControl<QCheckBox>(dialog, 101)->setChecked(false);
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::ScreenOptions);
    QCOMPARE(SettingsFile::readString("OPTIONEN", "SIDEBAR", "none", 5), std::string("none"));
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
        maxLength = field->maxLength();
        field->setText(QStringLiteral("Meine Gr\u00fc\u00dfe"));
        dialog.grab().save(picturePath("IDLETEXTDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::FooterText);
    QVERIFY(shownAtStart.startsWith(QStringLiteral("ORVITA V 2.0")));
    QCOMPARE(maxLength, 79);
    QCOMPARE(SettingsFile::readString("OPTIONEN", "FUSSZEILENTEXT", "", 80), std::string("Meine Gr\xFC\337e"));
    QCOMPARE(env.ui.messages().size(), std::size_t{1});
    QCOMPARE(env.ui.messages().front().text,
             std::string("Starten Sie das Programm neu,\r\num diese Funktion wirksam zu machen!"));
    QCOMPARE(env.ui.messages().front().caption, std::string("ORVITA V2.0"));
    QCOMPARE(env.ui.messages().front().icon, MessageIcon::Information);
    // The footer in use changes only with the next start.
    QVERIFY(frame.statusWindow()->idleText().startsWith(QStringLiteral("ORVITA V 2.0")));

    // A character the settings cannot hold is refused, the old text kept.
    env.ui.clear();
    ScopedDialogScript euro([](QDialog& dialog) {
        findControl<QLineEdit>(dialog, 101)->setText(QStringLiteral("Preis \u20ac \u0141"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::FooterText);
    QCOMPARE(SettingsFile::readString("OPTIONEN", "FUSSZEILENTEXT", "", 80), std::string("Meine Gr\xFC\337e"));
    QCOMPARE(env.ui.messages().size(), std::size_t{1});
    QCOMPARE(env.ui.messages().front().caption, std::string("Warnung!"));
}

void DialogsTest::directoryDialogChoosesLikeTheFileDialog() {
    TestEnvironment env;
    std::filesystem::create_directories(env.root + "daten/alt");
    WriteBytes(env.root + "daten/ADRESSEN.DBF", "x");
    DirectoryDialog dialog(nullptr, QString::fromStdString(env.root + "daten"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Datenverzeichnis ausw\u00e4hlen"));
    auto* label = findControl<QLabel>(dialog, 101);
    auto* files = findControl<QListWidget>(dialog, 102);
    auto* directories = findControl<QListWidget>(dialog, 103);
    auto* hidden = findControl<QLineEdit>(dialog, 100);
    auto* ok = findControl<QPushButton>(dialog, 1);
    auto* cancel = findControl<QPushButton>(dialog, 2);
    QVERIFY(label && files && directories && hidden && ok && cancel);
    dialog.show();
    QVERIFY(!hidden->isVisible());
    QCOMPARE(label->text(), QString::fromStdString(env.root + "daten/"));
    QVERIFY(itemNamed(*files, QStringLiteral("ADRESSEN.DBF")));
    QVERIFY(itemNamed(*directories, QStringLiteral("..")));
    QVERIFY(!ok->isEnabled());
    QVERIFY(cancel->isDefault());

    // A single click chooses a directory, a double click enters it.
    QListWidgetItem* alt = itemNamed(*directories, QStringLiteral("alt"));
    QVERIFY(alt);
    emit directories->itemClicked(alt);
    QCOMPARE(hidden->text(), QStringLiteral("alt/*.*"));
    QVERIFY(ok->isEnabled());
    QVERIFY(dialog.grab().save(picturePath("DIRDLG")));
    emit directories->itemActivated(itemNamed(*directories, QStringLiteral("..")));
    QCOMPARE(dialog.currentDirectory(), QString::fromStdString(env.root));
    QVERIFY(!ok->isEnabled());
    emit directories->itemActivated(itemNamed(*directories, QStringLiteral("daten")));
    emit files->itemClicked(itemNamed(*files, QStringLiteral("ADRESSEN.DBF")));
    ok->click();
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(dialog.chosenDirectory(), QString::fromStdString(env.root + "daten/"));

    // Enter cancels.
    DirectoryDialog second(nullptr, QString::fromStdString(env.root + "daten"));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    emit findControl<QListWidget>(second, 103)->itemClicked(itemNamed(*findControl<QListWidget>(second, 103), "alt"));
    QTest::keyClick(&second, Qt::Key_Return);
    QCOMPARE(second.result(), static_cast<int>(QDialog::Rejected));
}

void DialogsTest::aboutAndHelp() {
    TestEnvironment env;
    MainFrame frame;
    QStringList texts;
    bool picture = false;
    ScopedDialogScript script([&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        dialog.grab().save(picturePath("ABOUT"));
        picture = findControl<QLabel>(dialog, 2678) && !findControl<QLabel>(dialog, 2678)->pixmap().isNull();
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::About)->trigger();
    QVERIFY(texts.contains(QStringLiteral("Version 2.0")));
    QVERIFY(picture);

    frame.commandAction(Command::Help)->trigger();
    HelpWindow* help = HelpWindow::instance();
    QVERIFY(help);
    QCOMPARE(help->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    QVERIFY(help->toPlainText().contains(QStringLiteral("Inhalt")));
    help->close();
}

void DialogsTest::helpWindowClosesWithEscapeAndWithTheFrame() {
    TestEnvironment env;
    MainFrame frame;
    frame.show();
    frame.sendCommand(Command::Help);
    QPointer<HelpWindow> help = HelpWindow::instance();
    QVERIFY(help && help->isVisible());
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help);

    // Left open, it must not keep the program running once the frame closes.
    frame.sendCommand(Command::Help);
    help = HelpWindow::instance();
    QVERIFY(help && help->isVisible());
    frame.sendCommand(Command::Exit);
    QVERIFY(!frame.isVisible());
    QTRY_VERIFY(!help);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName() + window->windowTitle()));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"

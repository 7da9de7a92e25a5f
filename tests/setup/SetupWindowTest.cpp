// "MAINDLG" and its "DIRDLG" offscreen: the fields it opens with, "&Wählen"
// through the seam, a refused start keeping the window, the bar during and
// after a copy, and the directory dialog's choice.

#include "setup/SetupWindow.h"
#include "platform/ScriptedUserInteraction.h"
#include "setup/SetupTexts.h"
#include "tests/setup/SetupFixture.h"
#include "widgets/ControlId.h"
#include "widgets/DirectoryDialog.h"
#include "widgets/ProgressBar.h"
#include "widgets/UiText.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace orvita;
using namespace orvita::setup;
using namespace orvita::testing;

namespace {

// Drives the setup window and the directory dialog with simulated clicks and key presses and
// checks their controls, looked up by number, and the files left on disk. Each case builds its
// SetupPlaces first, because that redirects HOME and the config directory before a window reads
// them. The scripted interaction is not passed to the windows, yet it answers their questions from
// queues filled beforehand and records the messages for later checks. The copy case adds a variant
// that takes a picture of the window while a question is pending.
const QColor barRed(128, 0, 0);

// Counts exact colour matches only, so blended edge pixels are left out. The caller needs no more
// than a count above zero.
int redPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == barRed)
                ++count;
    return count;
}

// Answers like the scripted seam and, at the first question during the copy,
// grabs the window as it is then.
class GrabbingInteraction : public ScriptedUserInteraction {
public:
    // Not owned. It is set once the window exists; while it is null, messages are answered without
    // a picture.
    QWidget* window = nullptr;
    QImage grabbed;
    // Stays at -1, which no filled bar would report, until a picture has been taken.
    double percentAtGrab = -1;
    MessageAnswer ShowMessage(const MessageRequest& request) override {
        // The null test on the picture limits this to the first warning, so later messages can't
        // replace the state seen in mid-copy.
        if (grabbed.isNull() && window && request.caption == CaptionWarning) {
            grabbed = window->grab().toImage();
            percentAtGrab = findControl<ProgressBar>(*window, 107)->percent();
        }
        // The base class still hands out the queued answer and records the message, which the
        // checks on Messages() rely on.
        return ScriptedUserInteraction::ShowMessage(request);
    }
};

// The announced total is a free parameter, not the sum of the file sizes, so a case can make the
// two disagree.
std::string description(int total) {
    return "[OPTIONEN]\r\nZIELVERZEICHNIS=ORVITA\r\nGROESSE=" + std::to_string(total) +
           "\r\nINIFILENAME=ORVITA.INI\r\n[PROGRAMM]\r\nDATEIEN=2\r\nDATEI1=orvita\r\nDATEI2=setup\r\n";
}

} // namespace

// Qt Test runs each private slot as a case of its own. There are no shared members: every case
// sets up its own places.
class SetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheConfigDirectoryHomeAndTotal();
    void chooseTakesTheDirectoryAsChosen();
    void refusedStartKeepsTheWindowOpen();
    void copyShowsProgressAndClosesTheWindow();
    void directoryDialogIsDrivenByTheKeyboard();
};

void SetupWindowTest::opensWithTheConfigDirectoryHomeAndTotal() {
    SetupPlaces places;
    places.setupIni(description(4321));
    SetupWindow window(places.dist);
    QCOMPARE(window.windowTitle(), QStringLiteral("ORVITA V2.0 SETUP"));
    QCOMPARE(findControl<QLineEdit>(window, 103)->text(),
             QString::fromStdString(places.config).chopped(1)); // without its closing '/'
    QCOMPARE(findControl<QLineEdit>(window, 104)->text(), QStringLiteral("ORVITA"));
    auto* path = findControl<QLineEdit>(window, 105);
    // Unlike the config field, this one keeps the closing '/' of the home path.
    QCOMPARE(path->text(), QString::fromStdString(places.home));
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->cursorPosition(), 0); // a long path shows its beginning
    QCOMPARE(findControl<QPushButton>(window, 106)->text(), QStringLiteral("&W\u00e4hlen"));
    QCOMPARE(findControl<ProgressBar>(window, 107)->total(), 4321.0);
    QCOMPARE(findControl<ProgressBar>(window, 107)->done(), 0.0);
    QVERIFY(findControl<QPushButton>(window, 110));
    QVERIFY(findControl<QPushButton>(window, 2));
    QVERIFY(!findControl<QPushButton>(window, 1678)->icon().isNull());
}

void SetupWindowTest::chooseTakesTheDirectoryAsChosen() {
    SetupPlaces places;
    ScriptedUserInteraction ui;
    SetupWindow window(places.dist);
    auto* path = findControl<QLineEdit>(window, 105);
    ui.ChooseNextDirectory("/srv/Programme");
    QTest::mouseClick(findControl<QPushButton>(window, 106), Qt::LeftButton);
    // Letter case matters here: the path stays as chosen, with its closing '/'.
    QCOMPARE(path->text(), QStringLiteral("/srv/Programme/"));
    // Cancelled: unchanged.
    QTest::mouseClick(findControl<QPushButton>(window, 106), Qt::LeftButton);
    QCOMPARE(path->text(), QStringLiteral("/srv/Programme/"));
    // One directory was queued but two were asked for: the second click found the queue empty,
    // which acts as a cancel and still counts as a request.
    QCOMPARE(ui.DirectoryRequests(), 2);
}

void SetupWindowTest::refusedStartKeepsTheWindowOpen() {
    SetupPlaces places;
    places.setupIni(description(10));
    ScriptedUserInteraction ui;
    SetupWindow window(places.dist);
    window.show();
    // The chosen directory is the parent of "dist/". Together with the target name "dist" entered
    // below, the installation would go into the distribution itself.
    ui.ChooseNextDirectory(places.temporary.path());
    QTest::mouseClick(findControl<QPushButton>(window, 106), Qt::LeftButton);
    findControl<QLineEdit>(window, 104)->setText(QStringLiteral("dist"));
    QTest::mouseClick(findControl<QPushButton>(window, 110), Qt::LeftButton);
    QCOMPARE(ui.Messages().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(ui.Messages()[0].text), uiText(RefusedIntoDistribution));
    QVERIFY(window.isVisible());
    // The start button has to be usable again, so that the user can correct the target and retry.
    QVERIFY(findControl<QPushButton>(window, 110)->isEnabled());
}

void SetupWindowTest::copyShowsProgressAndClosesTheWindow() {
    SetupPlaces places;
    // The total is smaller than the files: the bar runs past 100 %.
    places.setupIni(description(40000));
    // The order in the [PROGRAMM] list matters: orvita is copied before the question about setup
    // comes up, so its 30000 bytes are already on the bar by then.
    places.distFile("orvita", 30000, true);
    places.distFile("setup", 20000, true);
    std::filesystem::create_directories(places.home + "ORVITA");
    // An existing file of the same name is what provokes the overwrite question, and with it the
    // picture.
    WriteBytes(places.home + "ORVITA/setup", "old");
    GrabbingInteraction ui;
    // Answers are used up in the order they are queued, so these two must follow the order of the
    // questions.
    ui.AnswerNext(MessageAnswer::Yes); // overwrite setup
    ui.AnswerNext(MessageAnswer::No);  // no group
    SetupWindow window(places.dist);
    // Must come before the click below, or the question would pass without a picture.
    ui.window = &window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The whole installation runs inside this click, questions included, so the results can be
    // checked right after it.
    QTest::mouseClick(findControl<QPushButton>(window, 110), Qt::LeftButton);

    // Grabbed at the overwrite question: orvita copied, 30000 of 40000.
    QVERIFY(!ui.grabbed.isNull());
    // 30000 / 40000 = 75 %.
    QCOMPARE(ui.percentAtGrab, 75.0);
    QVERIFY(redPixels(ui.grabbed) > 0);
    // Setting this variable to a file name saves the picture for viewing; the outcome of the test
    // doesn't depend on it.
    if (const QByteArray target = qgetenv("ORVITA_SETUP_GRAB"); !target.isEmpty())
        ui.grabbed.save(QString::fromLocal8Bit(target));
    // 30000 + 20000 = 50000 bytes against a total of 40000, which makes 125 %: the bar isn't
    // capped at 100.
    QCOMPARE(findControl<ProgressBar>(window, 107)->done(), 50000.0);
    QVERIFY(findControl<ProgressBar>(window, 107)->percent() > 100.0);
    QCOMPARE(QString::fromStdString(ui.Messages().back().text), uiText(InstallationComplete));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void SetupWindowTest::directoryDialogIsDrivenByTheKeyboard() {
    SetupPlaces places;
    // "Neu" exists and "Neu/Ziel" does not, so the typed path below lacks just its last level.
    std::filesystem::create_directories(places.home + "Programme/Neu");
    std::filesystem::create_directories(places.home + ".versteckt");
    ScriptedUserInteraction ui;
    DirectoryDialog dialog(nullptr, QString::fromStdString(places.home), CaptionMessage);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* directories = findControl<QListWidget>(dialog, 103);

    // Return on a listed directory enters it and leaves the dialog open.
    directories->setFocus();
    const QList<QListWidgetItem*> programme = directories->findItems(QStringLiteral("Programme"), Qt::MatchExactly);
    // Also guards front() in the next line against an empty list.
    QCOMPARE(programme.size(), 1);
    directories->setCurrentItem(programme.front());
    QTest::keyClick(directories, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.currentDirectory(), QString::fromStdString(places.home + "Programme/"));

    // A typed path that does not exist yet: asked for, then made.
    auto* field = findControl<QLineEdit>(dialog, 100);
    QVERIFY(field->isVisible());
    field->setFocus();
    field->setText(QStringLiteral("Neu/Ziel"));
    ui.AnswerNext(MessageAnswer::Yes);
    // The relative text is resolved against the directory entered above: "Neu/Ziel" becomes
    // "Programme/Neu/Ziel/" under home. The queued Yes allows it to be created.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!ui.Messages().empty());
    QCOMPARE(ui.Messages().back().caption, std::string(CaptionMessage));
    QVERIFY(ui.Messages().back().text.find("Verzeichnis anlegen?") != std::string::npos);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenDirectory(), QString::fromStdString(places.home + "Programme/Neu/Ziel/"));
    QVERIFY(std::filesystem::is_directory(places.home + "Programme/Neu/Ziel"));

    // A typed hidden directory is reachable too.
    DirectoryDialog again(nullptr, QString::fromStdString(places.home + ".versteckt"), CaptionMessage);
    // The start path was given without a closing '/'; the dialog adds it.
    QCOMPARE(again.currentDirectory(), QString::fromStdString(places.home + ".versteckt/"));
}

// Supplies main() with the application object that widgets need. The .moc include follows because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"

// The manual: "&Inhalt" opens its index, each dialog's "&Hilfe" the page that
// describes it; every dialog with a help button has such a page, every menu
// command is listed in the index, and every link of the manual leads to a
// page and anchor that exist.

#include "frame/HelpWindow.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/MainMenu.h"
#include "frame/OptionDialog.h"
#include "frame/Resources.h"
#include "tests/frame/FrameTestSupport.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Reads a manual page from the resources as text. A page that cannot be opened gives an empty
// string, which the tests take as "no such page" and which makes hasAnchor() false.
QString pageSource(const QString& page) {
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A text search for name="..." in double quotes, so an id attribute does not count as an anchor.
// An empty anchor matches only a literal name="", so each topic's target needs a real anchor after
// the "#".
bool hasAnchor(const QString& page, const QString& anchor) {
    return pageSource(page).contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

// Compares what the reader sees: tags are dropped, entities decoded, and runs of white space
// become one space, so a command broken over two source lines is still found.
QString plainText(const QString& page) {
    QTextDocument document;
    document.setHtml(pageSource(page));
    return document.toPlainText().simplified();
}

QString shownPage() {
    HelpWindow* window = HelpWindow::instance();
    return window ? window->source().toString() : QString();
}

} // namespace

// Some tests read the manual's pages directly and check them against the topics, dialog files and
// menu; the others open the one shared HelpWindow and compare its source. That window outlives a
// single test, so cleanup() has to remove it.
class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitResources(); }
    void cleanup() {
        HelpWindow::closeWindow();
        // Runs the event loop until the instance is gone, since closing need not clear it at once;
        // otherwise the next test or data row could find the old window.
        QTRY_VERIFY(!HelpWindow::instance());
    }
    void eachTopicOpensItsPageAtItsAnchor_data();
    void eachTopicOpensItsPageAtItsAnchor();
    void anUnknownTopicOpensTheIndex();
    void everyDialogWithAHelpButtonHasAPage();
    void everyMenuCommandIsInTheIndex();
    void everyLinkOfTheManualLeadsSomewhere();
    void inhaltOpensTheIndexAndHilfeTheDialogsPage();
    void helpFromAModalDialogIsItsWindowOnTheScreen();
};

void HelpWindowTest::eachTopicOpensItsPageAtItsAnchor_data() {
    QTest::addColumn<QString>("topic");
    for (const QString& topic : HelpWindow::topics())
        QTest::newRow(qPrintable(topic)) << topic;
}

void HelpWindowTest::eachTopicOpensItsPageAtItsAnchor() {
    QFETCH(QString, topic);
    const QString target = HelpWindow::topicPage(topic);
    // For example "einstellungen.html#bildschirm" splits into the page "einstellungen.html" and
    // the anchor "bildschirm".
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    QVERIFY2(!pageSource(page).isEmpty(), qPrintable(page));
    QVERIFY2(hasAnchor(page, anchor), qPrintable(target));
    HelpWindow::showTopic(nullptr, topic);
    QCOMPARE(shownPage(), QStringLiteral("qrc:/help/") + target);
}

void HelpWindowTest::anUnknownTopicOpensTheIndex() {
    QVERIFY(HelpWindow::topicPage(QStringLiteral("KEINDLG")).isEmpty());
    HelpWindow::showTopic(nullptr, QStringLiteral("KEINDLG"));
    QCOMPARE(shownPage(), QStringLiteral("qrc:/help/index.html"));
}

void HelpWindowTest::everyDialogWithAHelpButtonHasAPage() {
    const QDir dialogs(QStringLiteral(ORVITA_SOURCE_DIR "/resources/dialogs"));
    const QStringList files = dialogs.entryList({QStringLiteral("*.ui")}, QDir::Files);
    // Guards against an empty listing, for instance from a wrong source path, with which the loop
    // would pass without checking a dialog.
    QVERIFY(files.size() > 20);
    for (const QString& name : files) {
        QFile file(dialogs.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (!file.readAll().contains("name=\"helpButton\""))
            continue;
        // Drops ".ui": the topic is the dialog's file name without its extension, so renaming a
        // dialog file also changes the topic it needs.
        const QString topic = name.chopped(3);
        QVERIFY2(!HelpWindow::topicPage(topic).isEmpty(), qPrintable(topic + " has no page in the manual"));
    }
}

void HelpWindowTest::everyMenuCommandIsInTheIndex() {
    const QString index = plainText(QStringLiteral("index.html"));
    for (const MainMenuItem& item : MainMenuItems()) {
        if (item.kind != MainMenuItem::Item)
            continue;
        // The index carries the text without the mnemonic mark, so "&Inhalt" is looked up as
        // "Inhalt".
        const QString text = uiText(item.text).remove(QLatin1Char('&'));
        QVERIFY2(index.contains(text), qPrintable(text + " is missing from the index"));
    }
}

void HelpWindowTest::everyLinkOfTheManualLeadsSomewhere() {
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    // Group 1 is the file, group 2 the optional anchor. A link with only "#anchor" has no file
    // part and does not match; a web address would match and fail below, as it is not among the
    // pages.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)(?:#([^\"]+))?\""));
    int links = 0;
    for (const QString& page : pages) {
        auto matches = link.globalMatch(pageSource(page));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const QString target = match.captured(1);
            const QString anchor = match.captured(2);
            QVERIFY2(pages.contains(target), qPrintable(page + ": " + target));
            QVERIFY2(anchor.isEmpty() || hasAnchor(target, anchor), qPrintable(page + ": " + target + "#" + anchor));
            ++links;
        }
    }
    // Fails if the pattern stops matching the way the pages write their links, when the loop would
    // have nothing to check.
    QVERIFY(links > 50);
}

void HelpWindowTest::inhaltOpensTheIndexAndHilfeTheDialogsPage() {
    StartedFrame started;
    started.frame.commandAction(Command::Help)->trigger();
    QCOMPARE(shownPage(), QStringLiteral("qrc:/help/index.html"));
    QVERIFY(HelpWindow::instance()->toPlainText().contains(QStringLiteral("Inhalt")));

    OptionDialog dialog(DisplayOptions{}, &started.frame);
    // The dialog is neither shown nor run; click() works all the same. The index is still open at
    // this point, so the page compared next proves that the button changed it.
    findControl<QPushButton>(dialog, 704)->click();
    QCOMPARE(shownPage(), QStringLiteral("qrc:/help/einstellungen.html#bildschirm"));
}

// A modal dialog blocks every window that is not its own, so help asked
// from it belongs to it while it is open, within the screen, and is a
// window of its own again when the dialog is done.
void HelpWindowTest::helpFromAModalDialogIsItsWindowOnTheScreen() {
    QDialog dialog;
    dialog.setModal(true);
    const QRect room = dialog.screen()->availableGeometry();
    // In a room from 0 to 799, right() - 420 puts the left edge at 379 and the right edge at 778,
    // leaving about 20 pixels beside the dialog.
    dialog.resize(400, 300);
    // At the screen's right edge, where help beside it would not fit.
    dialog.move(room.right() - 420, room.top() + 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    HelpWindow::showTopic(&dialog, QStringLiteral("MODEMDLG"));
    HelpWindow* help = HelpWindow::instance();
    QVERIFY(help);
    QCOMPARE(help->parentWidget(), &dialog);
    // A child widget is normally embedded in its parent; help must have the dialog as parent and
    // still be a top-level window.
    QVERIFY(help->isWindow());
    QVERIFY(help->isVisible());
    QVERIFY2(
        room.contains(help->geometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(help->x()).arg(help->y()).arg(help->width()).arg(help->height())));
    dialog.done(QDialog::Accepted);
    // The same window has to survive, not a new one: left as a child, it would be destroyed along
    // with the dialog at the end of this test.
    QCOMPARE(HelpWindow::instance(), help);
    QCOMPARE(help->parentWidget(), nullptr);
    // Changing a widget's parent hides it in Qt, so help has to be shown again after it is
    // released.
    QVERIFY(help->isVisible());
}

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"

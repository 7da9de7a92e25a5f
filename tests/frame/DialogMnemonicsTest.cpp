// Every dialog template of the program and of setup, and every popup of the
// main menu: no two controls of one dialog, no two entries of one popup
// share an Alt letter. A failing row names the file or popup and each
// letter with the captions sharing it.

#include "frame/MainMenu.h"
#include "tests/frame/Mnemonics.h"
#include "widgets/UiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvita::testing;

class DialogMnemonicsTest : public QObject {
    Q_OBJECT
private slots:
    void eachLetterOnceInADialog_data();
    void eachLetterOnceInADialog();
    void eachLetterOnceInAMenu();
    void theCheckSeesAClash();
};

void DialogMnemonicsTest::eachLetterOnceInADialog_data() {
    QTest::addColumn<QString>("path");
    int rows = 0;
    for (const QString& folder : {QStringLiteral(ORVITA_DIALOG_DIR), QStringLiteral(ORVITA_DIALOG_DIR "/setup")}) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
            ++rows;
        }
    }
    QVERIFY2(rows > 30, "the dialog templates were not found");
}

void DialogMnemonicsTest::eachLetterOnceInADialog() {
    QFETCH(QString, path);
    const QStringList clashes = MnemonicClashes(UiFileMnemonics(path));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// The menu bar's titles among themselves, and the entries of each popup
// (its own popups included) among themselves.
void DialogMnemonicsTest::eachLetterOnceInAMenu() {
    struct Level {
        QString title;
        std::vector<Mnemonic> letters;
    };
    std::vector<Level> open{{QStringLiteral("Menüleiste"), {}}};
    QStringList clashes;
    int popups = 0;
    for (const orvita::MainMenuItem& item : orvita::MainMenuItems()) {
        if (item.kind == orvita::MainMenuItem::Popup || item.kind == orvita::MainMenuItem::Item) {
            const QString text = orvita::uiText(item.text);
            if (const QChar letter = MnemonicLetter(text); !letter.isNull())
                open.back().letters.push_back({letter, text});
            if (item.kind == orvita::MainMenuItem::Popup) {
                open.push_back({text, {}});
                ++popups;
            }
        } else if (item.kind == orvita::MainMenuItem::EndPopup) {
            for (const QString& clash : MnemonicClashes(open.back().letters))
                clashes << open.back().title + QStringLiteral(": ") + clash;
            open.pop_back();
        }
    }
    for (const QString& clash : MnemonicClashes(open.front().letters))
        clashes << clash;
    QVERIFY2(popups > 5, "the menu table was not walked");
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// A small template with one clash, a hidden control, a label without a
// buddy and a literal ampersand: only the clash is reported.
void DialogMnemonicsTest::theCheckSeesAClash() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEST.ui"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<ui version="4.0"><widget class="QDialog" name="TEST">
 <widget class="QLabel" name="a"><property name="text"><string>&amp;bis:</string></property>
   <property name="buddy"><cstring>b</cstring></property></widget>
 <widget class="QLineEdit" name="b"/>
 <widget class="QPushButton" name="c"><property name="text"><string>Dokument &amp;bearbeiten</string></property></widget>
 <widget class="QCheckBox" name="d"><property name="visible"><bool>false</bool></property>
   <property name="text"><string>&amp;Mahnen</string></property></widget>
 <widget class="QCheckBox" name="e"><property name="text"><string>&amp;Mahnen</string></property></widget>
 <widget class="QLabel" name="f"><property name="text"><string>&amp;Ohne Partner</string></property></widget>
 <widget class="QPushButton" name="g"><property name="text"><string>&amp;Ok &amp;&amp; weiter</string></property></widget>
</widget></ui>)");
    file.close();
    QCOMPARE(MnemonicClashes(UiFileMnemonics(path)),
             QStringList{QStringLiteral("Alt+B: \"&bis:\", \"Dokument &bearbeiten\"")});
    QCOMPARE(MnemonicLetter(QStringLiteral("&& nur &Text")), QLatin1Char('t'));
}

QTEST_MAIN(DialogMnemonicsTest)
#include "DialogMnemonicsTest.moc"

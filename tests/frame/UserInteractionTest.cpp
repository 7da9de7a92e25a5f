// The real message boxes of the program and the installer, built but not run, with Qt's German
// translations loaded as the program loads them.

#include "frame/StartUp.h"
#include "widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace orvita;

// The data columns and QFETCH pass these types through QVariant, which needs them known to the
// meta-type system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(orvita::MessageButtons)
Q_DECLARE_METATYPE(orvita::MessageIcon)

class UserInteractionTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test; the expected "&Ja", "&Nein" and "Abbrechen" depend on it.
    void initTestCase() { LoadGermanTranslations(*qApp); }
    void messageBoxes_data();
    void messageBoxes();
    void escapeGivesTheSafeAnswer();
    void markupInATextIsShownAsTyped();
    void lineBreaksInEitherOrder_data();
    void lineBreaksInEitherOrder();
    void aBoxIsWideEnoughForItsCaption();
};

// Each row must stream its values in the order of the columns. Empty yesText and noText stand for
// the standard labels, and texts holds the labels with their ampersands, so the Alt letters are
// checked as well.
void UserInteractionTest::messageBoxes_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QByteArray>("yesText");
    QTest::addColumn<QByteArray>("noText");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("qtIcon");
    QTest::newRow("warning with OK") << MessageButtons::Ok << MessageIcon::Stop << QByteArray() << QByteArray()
                                     << QStringList{"OK"} << static_cast<int>(QMessageBox::Critical);
    QTest::newRow("question yes/no") << MessageButtons::YesNo << MessageIcon::Question << QByteArray() << QByteArray()
                                     << QStringList{"&Ja", "&Nein"} << static_cast<int>(QMessageBox::Question);
    QTest::newRow("question yes/no/cancel")
        << MessageButtons::YesNoCancel << MessageIcon::Question << QByteArray() << QByteArray()
        << QStringList{"&Ja", "&Nein", "Abbrechen"} << static_cast<int>(QMessageBox::Question);
    QTest::newRow("information") << MessageButtons::Ok << MessageIcon::Information << QByteArray() << QByteArray()
                                 << QStringList{"OK"} << static_cast<int>(QMessageBox::Information);
    // Byte 0x85 is the ellipsis in Windows-1252 but a control character in Latin-1. Expecting
    // U+2026 here pins down how the box decodes its button texts.
    QTest::newRow("yes/no named after their actions")
        << MessageButtons::YesNo << MessageIcon::Information << QByteArray("&Anlegen")
        << QByteArray("Anderes &Verzeichnis\x85")
        << QStringList{"&Anlegen", QString::fromUtf8("Anderes &Verzeichnis\xE2\x80\xA6")}
        << static_cast<int>(QMessageBox::Information);
}

void UserInteractionTest::messageBoxes() {
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageIcon, icon);
    QFETCH(QByteArray, yesText);
    QFETCH(QByteArray, noText);
    QFETCH(QStringList, texts);
    QFETCH(int, qtIcon);
    MessageRequest request{"Sichern Sie vorher alle Daten!\r\nWeiter?", "Warnung!", icon, buttons, nullptr};
    // The two labels are set by name after the aggregate initialisation, which covers only the
    // leading members.
    request.yesText = yesText.toStdString();
    request.noText = noText.toStdString();
    const auto box = BuildMessageBox(request, nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("Warnung!"));
    QCOMPARE(box->text(), QStringLiteral("Sichern Sie vorher alle Daten!\nWeiter?"));
    QCOMPARE(static_cast<int>(box->icon()), qtIcon);
    QStringList shown;
    for (QAbstractButton* button : box->buttons())
        shown << button->text();
    // Both lists are sorted, so the test checks which buttons there are and not the order in which
    // the box returns them.
    shown.sort();
    texts.sort();
    QCOMPARE(shown, texts);
}

// Checks the mapping from Qt's button to the answer without building a box. Escape depends on the
// button set: No for yes/no, Ok where OK is the only button.
void UserInteractionTest::escapeGivesTheSafeAnswer() {
    QCOMPARE(MessageBoxAnswer(QMessageBox::Yes, MessageButtons::YesNo), MessageAnswer::Yes);
    QCOMPARE(MessageBoxAnswer(QMessageBox::Escape, MessageButtons::YesNo), MessageAnswer::No);
    QCOMPARE(MessageBoxAnswer(QMessageBox::Cancel, MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    QCOMPARE(MessageBoxAnswer(QMessageBox::Escape, MessageButtons::Ok), MessageAnswer::Ok);
}

// Engine messages carry field names and paths from the files: markup in
// them must reach the user as the characters it is made of.
void UserInteractionTest::markupInATextIsShownAsTyped() {
    MessageRequest request{"Feld <h1><u>XY</u></h1> & <b>fett</b>", "<i>Titel</i>", MessageIcon::Stop,
                           MessageButtons::Ok, nullptr};
    const auto box = BuildMessageBox(request, nullptr);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // The box's own format is not enough, as a label inside it does the drawing. That label is
    // found by its text, and the pointer stays null if none matches, which QVERIFY catches before
    // it is used.
    QLabel* shown = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == box->text())
            shown = label;
    QVERIFY(shown);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    QCOMPARE(box->windowTitle(), QStringLiteral("<i>Titel</i>"));
}

void UserInteractionTest::lineBreaksInEitherOrder_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << QByteArray("Adresse\r\nMeier") << "Adresse\nMeier";
    // LF CR counts as one break. Turning each leftover CR into a break of its own would give two
    // here.
    QTest::newRow("LF CR") << QByteArray("Meier\n\rHans") << "Meier\nHans";
    QTest::newRow("CR alone") << QByteArray("Meier\rHans") << "Meier\nHans";
    QTest::newRow("LF alone") << QByteArray("Meier\nHans") << "Meier\nHans";
    // Pairs have to be taken from left to right: CR LF, CR LF makes two breaks. Replacing LF CR
    // first would take the middle pair and leave CR, break, LF, which makes three.
    QTest::newRow("two breaks stay two") << QByteArray("Adresse\r\n\r\nMeier") << "Adresse\n\nMeier";
    // Mixes both orders in one text, with a single byte 0xF6 that must come out as o umlaut.
    QTest::newRow("the delete question") << QByteArray("Adresse\r\n\r\nMeier\n\rHans\r\n\r\nwirklich l\xF6schen?")
                                         << QString::fromUtf8("Adresse\n\nMeier\nHans\n\nwirklich l\xC3\xB6schen?");
}

void UserInteractionTest::lineBreaksInEitherOrder() {
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    // Icon and buttons have no part in this check; only the text varies from row to row.
    MessageRequest request{text.toStdString(), "Warnung!", MessageIcon::Stop, MessageButtons::YesNo, nullptr};
    QCOMPARE(BuildMessageBox(request, nullptr)->text(), shown);
}

// The caption writes its U umlaut in octal because an octal escape ends after three digits. A
// hexadecimal one would run on into the "be" that follows, as both are hex digits.
void UserInteractionTest::aBoxIsWideEnoughForItsCaption() {
    // A short text under a long caption: the window manager would cut the
    // caption of a box only as wide as its text.
    MessageRequest request{"Adresse existiert!", "Doublettenkontrolle - eine lange \334berschrift",
                           MessageIcon::Exclamation, MessageButtons::Ok, nullptr};
    const auto box = BuildMessageBox(request, nullptr);
    // The width is read only after the window is exposed, when layout and window system have
    // settled its size.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Measures the title as the box holds it, already decoded, and not the bytes of the request.
    const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle());
    // Being just as wide as the caption does not pass: a caption of 300 pixels needs a box of at
    // least 400. Both widths go into the failure message.
    QVERIFY2(box->width() >= caption + 100, qPrintable(QString("%1 for %2").arg(box->width()).arg(caption)));
    box->hide();
}

// Creates the application object before the tests run; qApp in initTestCase and the widgets depend
// on it.
QTEST_MAIN(UserInteractionTest)
#include "UserInteractionTest.moc"

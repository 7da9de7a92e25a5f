// Qt's own dialogs speak German once the program has loaded Qt's German
// translations as it does at start: the message box buttons and the file,
// font and print dialogs, built offscreen and read, never shown modally.

#include "frame/StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// A missing button box or button yields the placeholder text, so the row fails with a readable
// comparison instead of a null dereference.
QString buttonIn(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QAbstractButton* button = box ? box->button(which) : nullptr;
    return button ? button->text() : QStringLiteral("(kein Knopf)");
}

// Pass only one of the four buttons the box is built with; for any other, button() returns null
// and the call to text() would crash.
QString messageBoxButton(QMessageBox::StandardButton which) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("ORVITA V2.0"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    return box.button(which)->text();
}

QString fileDialogButton(QFileDialog::AcceptMode mode, QDialogButtonBox::StandardButton which) {
    QFileDialog dialog;
    // The lookup in buttonIn needs Qt's own widgets as children of the dialog, which a native
    // platform dialog does not provide.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    return buttonIn(dialog, which);
}

struct DialogText {
    const char* name;
    // Deferred as a function because the table is initialised before main, when there is no
    // QApplication to build widgets with and no translation loaded.
    std::function<QString()> read;
    const char* expected; // UTF-8, without the shortcut marks (they differ between Qt versions)
};

// In the expected texts, \303\226 is the UTF-8 form of capital O umlaut; a hex escape would
// swallow the two letters f that follow it.
const DialogText Texts[] = {
    {"message box: cancel", [] { return messageBoxButton(QMessageBox::Cancel); }, "Abbrechen"},
    {"message box: yes", [] { return messageBoxButton(QMessageBox::Yes); }, "Ja"},
    {"message box: no", [] { return messageBoxButton(QMessageBox::No); }, "Nein"},
    {"file dialog: open", [] { return fileDialogButton(QFileDialog::AcceptOpen, QDialogButtonBox::Open); },
     "\303\226ffnen"},
    {"file dialog: save", [] { return fileDialogButton(QFileDialog::AcceptSave, QDialogButtonBox::Save); },
     "Speichern"},
    {"file dialog: cancel", [] { return fileDialogButton(QFileDialog::AcceptOpen, QDialogButtonBox::Cancel); },
     "Abbrechen"},
    {"file dialog: file name label",
     [] {
         QFileDialog dialog;
         dialog.setOption(QFileDialog::DontUseNativeDialog);
         auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
         return label ? label->text() : QString();
     },
     "Dateiname:"},
    {"font dialog: cancel",
     [] {
         QFontDialog dialog;
         dialog.setOption(QFontDialog::DontUseNativeDialog);
         return buttonIn(dialog, QDialogButtonBox::Cancel);
     },
     "Abbrechen"},
    {"print dialog: title",
     [] {
         QPrinter printer;
         // The dialog keeps a pointer to the printer, so the printer is declared first and
         // destroyed last.
         QPrintDialog dialog(&printer);
         return dialog.windowTitle();
     },
     "Drucken"},
};

} // namespace

class QtDialogTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first data row, so each dialog is built with the translations already
    // installed.
    void initTestCase() { orvita::LoadGermanTranslations(*qApp); }
    void dialogsSpeakGerman_data();
    void dialogsSpeakGerman();
};

void QtDialogTextsTest::dialogsSpeakGerman_data() {
    // Rows carry just the index into Texts, as an int needs no metatype registration for QFETCH.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Texts)); ++i)
        QTest::newRow(Texts[i].name) << i;
}

void QtDialogTextsTest::dialogsSpeakGerman() {
    QFETCH(int, row);
    // Removing the ampersands turns a caption such as "&Ja" into "Ja" before comparing.
    QCOMPARE(Texts[row].read().remove(QLatin1Char('&')), QString::fromUtf8(Texts[row].expected));
}

QTEST_MAIN(QtDialogTextsTest)
#include "QtDialogTextsTest.moc"

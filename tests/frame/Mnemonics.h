#pragma once

// The Alt letters of a dialog and the clashes among them, so a test can say
// which controls of which dialog share a letter. A letter counts where Qt
// makes it a shortcut: the text of a button or check box, the title of a
// group box, the text of a label with a buddy; a control hidden for good
// (not visible in its dialog, or "visible" false in the .ui file) does not
// count, nor does "&&", a literal ampersand.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace orvita::testing {

struct Mnemonic {
    QChar letter; // lower case
    QString text; // the caption it stands in
};

// The letter of a caption ("Dokument &bearbeiten" gives 'b'); null for none.
QChar MnemonicLetter(const QString& caption);

// Those of the widgets the dialog shows as it stands (built controls
// included).
std::vector<Mnemonic> WidgetMnemonics(const QWidget& dialog);

// Those of a Qt Designer file.
std::vector<Mnemonic> UiFileMnemonics(const QString& path);

// One line per shared letter: Alt+B: "&bis:", "Dokument &bearbeiten".
QStringList MnemonicClashes(const std::vector<Mnemonic>& mnemonics);

} // namespace orvita::testing

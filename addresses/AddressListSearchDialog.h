#pragma once

// "TEXTSEARCHDLG" (caption "Textsuche"): the text the address list searches
// for, at most 39 characters; OK is "&Suchen".

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TEXTSEARCHDLG;
}

namespace orvita {

class DbfTable;

class AddressListSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddressListSearchDialog(QWidget* parent);
    ~AddressListSearchDialog() override;

    // False when the text holds characters Windows-1252 cannot hold.
    bool text(std::string& win1252) const;

    // Runs the dialog through RunDialog. The text typed on "&Suchen"; empty
    // on cancel. A text Windows-1252 cannot hold is refused with a message.
    static std::string ask(QWidget* parent);

    // The text search of both address windows: asks for the text, searches
    // with "Tabelle wird durchsucht!" showing the progress (and "Abbrechen"
    // stopping it), says how many addresses hold the text and marks them;
    // when addresses were marked before, asks first whether those marks go.
    // False when nothing was marked (cancelled, stopped, nothing found).
    static bool markMatches(QWidget* parent, DbfTable& addresses);

private:
    std::unique_ptr<Ui::TEXTSEARCHDLG> ui_;
};

} // namespace orvita

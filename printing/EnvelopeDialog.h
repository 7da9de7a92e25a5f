#pragma once

// "UMSCHLAGDLG" (Command::Envelope and Command::Print in the address
// windows): the recipient block built from the address with the given
// number (-1, an address not saved yet: the block starts empty) and the
// fields of "UMSCHLAGFELDER", the sender block from "ABSENDER", each shown
// in its font. "&Drucken" stores the sender lines and "&Weglassen" and
// prints both blocks, after the print preview on the program's printer;
// the dialog stays open for the next envelope.
// "&Optionen" runs "UMSCHLAGOPTIONDLG"; after "S&peichern" there the fonts
// are taken anew and the recipient block is built again from the address,
// replacing what was typed into it.

#include "printing/EnvelopeLayout.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class UMSCHLAGDLG;
}

namespace orvita {

class DbfTable;

class EnvelopeDialog : public QDialog {
    Q_OBJECT
public:
    // The table is where the address is looked up; setupPrinter is
    // "Dr&ucker".
    EnvelopeDialog(DbfTable& addresses, std::int32_t number, PrintJob& job, std::function<void()> setupPrinter,
                   QWidget* parent);
    ~EnvelopeDialog() override;

    // What "&Drucken" prints now.
    EnvelopeContent content() const;

    static void run(QWidget* owner, DbfTable& addresses, std::int32_t number, PrintJob& job,
                    std::function<void()> setupPrinter);

private:
    void applyFonts();
    void buildRecipientBlock();
    void print();
    void editOptions();

    std::unique_ptr<Ui::UMSCHLAGDLG> ui_;
    DbfTable& addresses_;
    std::int32_t number_;
    PrintJob& job_;
    std::function<void()> setupPrinter_;
    EnvelopeFormat format_;
    LOGFONT recipientFont_;
    LOGFONT senderFont_;
};

} // namespace orvita

#pragma once

// "IDLETEXTDLG": the footer text of the status line (at most 79 characters).

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class IDLETEXTDLG;
}

namespace orvita {

class IdleTextDialog : public QDialog {
    Q_OBJECT
public:
    // text: Windows-1252.
    IdleTextDialog(const std::string& text, QWidget* parent);
    ~IdleTextDialog() override;

    // False when the text holds characters Windows-1252 cannot hold.
    bool text(std::string& win1252) const;

private:
    std::unique_ptr<Ui::IDLETEXTDLG> ui_;
};

} // namespace orvita

#pragma once

// "OPTIONDLG": the side bar, the top bar and how "&Nebeneinander" tiles.
// The frame fills it from its display settings and, on OK, writes them.

#include <QDialog>

#include <memory>

namespace Ui {
class OPTIONDLG;
}

namespace orvita {

enum class TileArrangement { Vertical, Horizontal };

struct DisplayOptions {
    bool sideBar = true;
    bool topBar = true;
    TileArrangement arrangement = TileArrangement::Vertical;
};

class OptionDialog : public QDialog {
    Q_OBJECT
public:
    OptionDialog(const DisplayOptions& options, QWidget* parent);
    ~OptionDialog() override;

    DisplayOptions options() const;

private:
    std::unique_ptr<Ui::OPTIONDLG> ui_;
};

// Writes "SIDEBAR", "SPEEDBAR" and "FENSTERANORDNUNG" of "OPTIONEN".
void WriteDisplayOptions(const DisplayOptions& options);

} // namespace orvita

#pragma once

// "OPTIONDLG": the side bar, the top bar, how "&Nebeneinander" tiles, and
// whose public holidays the calendar shows ("Feier&tage:", none or a region
// of database/HolidayCalendar.h). The frame fills it from its display
// settings and, on OK, writes them.

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class OPTIONDLG;
}

namespace orvita {

enum class TileArrangement { Vertical, Horizontal };

struct DisplayOptions {
    bool sideBar = true;
    bool topBar = true;
    TileArrangement arrangement = TileArrangement::Vertical;
    std::string holidayRegion; // "" for none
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

// Writes "SIDEBAR", "SPEEDBAR" and "FENSTERANORDNUNG" of "OPTIONEN", and
// "FEIERTAGE" of "TERMINE".
void WriteDisplayOptions(const DisplayOptions& options);

} // namespace orvita

#pragma once

// "LISTSETUPDLG" (Command::ListSetup): the design of the printed address
// list. The dialog works on its own copy of the design (columns, check
// boxes, title, margins from "RAHMENDLG", the two fonts); "S&peichern"
// writes all of it, "&Schliessen" drops it. "Moegliche Felder:" offers the
// address fields not yet in a column, "Gewaehlte Felder:" the columns in
// order; "Hinzu&fuegen" adds the field named in "Feldname:" as a column or,
// for a field already chosen, gives its column the new heading and width.
// A width that is not a number above 0 is refused with a beep, as is
// "&Entfernen" with no column selected. The preview (control 200) draws the
// heading of page 1 at 3 pixels per mm and scrolls sideways.

#include "printing/ListLayout.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class QScrollBar;

namespace Ui {
class LISTSETUPDLG;
}

namespace orvita {

class ListPreview : public QWidget {
    Q_OBJECT
public:
    ListPreview(const ListLayout& layout, QWidget* parent);
    QScrollBar* scrollBar() const { return scrollBar_; }
    // Scrolled in steps of this many pixels.
    static constexpr int ScrollStep = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const ListLayout& layout_;
    QScrollBar* scrollBar_;
};

class ListSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListSetupDialog(QWidget* parent);
    ~ListSetupDialog() override;

    const ListLayout& design() const { return layout_; }
    ListPreview* preview() const { return preview_; }
    // Writes the design to the settings file.
    void save();

    static bool run(QWidget* owner);

private:
    void offeredSelected();
    void chosenSelected();
    void addColumn();
    // The heading and width typed for a chosen column, kept when the edit
    // is left.
    void keepTypedColumn();
    void removeColumn();
    void editMargins();
    void chooseFontOf(LOGFONT& font);
    void updateState();

    std::unique_ptr<Ui::LISTSETUPDLG> ui_;
    ListLayout layout_;
    ListPreview* preview_ = nullptr;
    // Moving entries between the lists changes their selection; only the
    // user's selection fills the edits.
    bool movingEntries_ = false;
};

} // namespace orvita

#pragma once

// "Adressenliste": the program's main view of the addresses. A five-column
// grid (AddressListView) under the filters (category, private/business/all,
// marked only) and the search field, and over the go-to field. The search
// field narrows the rows to the addresses holding its text in a name, the
// town or a phone number as it is typed (AddressSearch.h), together with the
// other filters and in the current order, and marks nothing; Escape empties
// it, Down and Enter go on to the grid. Controls sit at fixed
// pixel positions; on a screen narrower than 800 pixels the window scrolls its
// contents sideways in steps of 10 pixels so every control stays reachable.
//
// Commands it carries out (handleCommand; names in Command): First ... Last
// and SortOrder through TableWindow; Delete, NewCategory (category editor),
// SortByName1 ... SortByPhone, Help, TextSearch, RefreshCategories (reload
// categories), RereadRecords (re-read). Query and MailMerge go on to the
// frame, and so do OpenAddressWindow for OpenAddressWindow, New, Show and
// GoToCurrent (the address then handed to the entry window), and
// OpenDialDialog for Dial, followed by the highlighted number handed over
// (Command::HandOverAddress) to the dial dialog.
// Copy copies the highlighted address; Print and Envelope open the envelope
// dialog for it (OpenEnvelope, AddressBook.h).
//
// The frame creates it through the factory RegisterAddressListWindow puts
// in place (Command::OpenAddressList).

#include "addresses/AddressListFilter.h"
#include "addresses/AddressWindow.h"
#include "addresses/CategoryComboBox.h"
#include "frame/TableWindow.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace orvita {

class AddressListView;
class DbfTable;
class MainFrame;

// What Show says when no row of the list is highlighted.
inline constexpr const char* NoAddressChosenText =
    "Es ist keine Adresse ausgew\xE4hlt.\r\nBitte zuerst eine Zeile der Liste anklicken.";

// Makes Command::OpenAddressList of the frame open the address list on the
// open database.
void RegisterAddressListWindow(MainFrame& frame);

class AddressListWindow : public TableWindow {
    Q_OBJECT
public:
    static constexpr int NarrowScreenWidth = 800;
    static constexpr int ScrollStep = 10;
    static constexpr int ScrollSteps = 35;

    // categories: where the category combo finds its table at each load.
    // screenWidth: the width of the screen the window is for; 0 asks the
    // primary screen.
    AddressListWindow(DbfTable& addresses, CategorySource categories, QWidget* parent = nullptr, int screenWidth = 0);

    AddressListView& listView() const { return *listView_; }
    CategoryComboBox& categoryCombo() const { return *categoryCombo_; }
    QLineEdit& goToField() const { return *goToField_; }
    QLineEdit& searchField() const { return *searchField_; }
    // Command::SearchField: the search field gets the focus, its text selected.
    void focusSearchField();
    // Brings the address with that number into sight and highlights it, where
    // the filters accept it (after an undo or a restore).
    void showAddress(std::int32_t number);
    PartnerChoice partnerChoice() const;
    void setPartnerChoice(PartnerChoice choice);
    QCheckBox& onlyMarkedBox() const { return *onlyMarked_; }
    // The sideways scroll bar of narrow screens; nullptr otherwise.
    QScrollBar* horizontalBar() const { return horizontalBar_; }

    bool handleCommand(int command) override;
    void refresh() override;
    void updateBars(MainFrame& frame) override;
    void setColumnTitles() override;
    void chooseSortOrder() override;

    // The actions behind the commands, callable directly.
    void deleteHighlighted();
    void showInEntryWindow(std::int32_t number);
    void newInEntryWindow(AddressWindow::Presets presets);
    void filterChanged();
    void textSearch();
    void sortBy(int field);
    void goToLetter();
    void searchChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createGoToField();
    void layoutControls();

    DbfTable& addresses_;
    CategorySource categories_;
    AddressListView* listView_ = nullptr;
    QGroupBox* categoryGroup_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    CategoryComboBox* categoryCombo_ = nullptr;
    QGroupBox* partnerGroup_ = nullptr;
    QButtonGroup* partnerButtons_ = nullptr;
    QRadioButton* privateButton_ = nullptr;
    QRadioButton* businessButton_ = nullptr;
    QRadioButton* allButton_ = nullptr;
    QFrame* markedFrame_ = nullptr;
    QCheckBox* onlyMarked_ = nullptr;
    QLabel* goToLabel_ = nullptr;
    QLineEdit* goToField_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    bool laidOut_ = false;
};

} // namespace orvita

#pragma once

// "Adresse": the address entry window. It always holds one address, a
// stored one loaded by its number or a new one not stored yet, shown as a
// form at fixed pixel positions (on a screen narrower than 800
// pixels the form scrolls in steps of 10 pixels). Every replacement of the
// shown address and every close goes through canClose(), which asks
// "Änderungen speichern?" / "Neuen Datensatz speichern?" when something
// changed. The saving rules themselves are in AddressSaving.h.
//
// Other windows show an address in it through requestAddress(n), posted so
// that it runs after the command that asked (n = -1: a new address; 0 is
// ignored). The list does this for Command::OpenAddressWindow, Show and
// GoToCurrent with its highlighted number and for Command::New with -1,
// right after sending Command::OpenAddressWindow to the frame.
//
// Commands (handleCommand; names in Command): First, Previous, Next, Last
// navigate in the table's order through a request; New, Delete, Save, Dial,
// NewCategory (categories), Show (focus), Print and Envelope (envelope),
// BankDetails, OpenNotesWindow, Copy (clipboard copy); OpenAddressList,
// Query and MailMerge to the frame; Help, TextSearch, RefreshCategories
// (reload the categories keeping the address's own), RereadRecords and
// FieldLabels (relabel), Salutations. Alt+Up/Left/Right/Down post First,
// Previous, Next and Last to the window.

#include "addresses/CategoryComboBox.h"
#include "database/AddressRecord.h"
#include "frame/FormWindow.h"
#include "platform/UserInteraction.h"
#include "util/Dates.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace orvita {

class DateField;
class DbfTable;
class LimitedTextEdit;
class MainFrame;
class NumberField;

// Makes Command::OpenAddressWindow of the frame open the entry window on the
// open database.
void RegisterAddressWindow(MainFrame& frame);

// Copies the stored address with that number to the clipboard as the
// "ZWISCHENABLAGE" fields choose (hourglass meanwhile); nothing when there
// is no such address. The list calls it for Command::Copy with its
// highlighted number.
void copyAddressToClipboard(QWidget* owner, std::int32_t number);

enum class LinkKind;

class AddressWindow : public FormWindow {
    Q_OBJECT
public:
    static constexpr int NarrowScreenWidth = 800;
    static constexpr int FormWidth = 730;
    static constexpr int FormHeight = 500;

    // categories: where the category combo finds its table at each load.
    // screenWidth: 0 asks the primary screen.
    AddressWindow(DbfTable& addresses, CategorySource categories, QWidget* parent = nullptr, int screenWidth = 0);
    ~AddressWindow() override;

    // --- what the window holds -------------------------------------------------
    const AddressRecord& record() const { return record_; }
    AddressRecord& record() { return record_; }
    bool isNew() const { return isNew_; }
    // NUMMER of the stored address shown, -1 while a new one is (the list
    // refuses to delete the address shown here).
    std::int32_t shownNumber() const { return shownNumber_; }

    // --- operations (overrides of the child window base) -----------------------
    void refresh() override; // applyFieldLabels
    void applyFieldLabels();
    void loadSalutations();
    bool loadAddress(std::int32_t number);
    // Where a new address takes its category, salutation, partner and
    // country from: the last saved address (shown as proposed until touched
    // or saved), or the plain defaults.
    enum class Presets { LastSaved, None };
    void newAddress(Presets presets = Presets::LastSaved);
    // The fields a new address took over from the last saved one and the
    // user has not touched since.
    const std::vector<QWidget*>& proposedControls() const { return proposed_; }
    bool save();
    MessageAnswer askSave();
    bool isModified() const;
    bool validate();
    void markUnmodified();
    void readControls();
    void showRecord();
    bool canClose() override;
    // Shift held while "Neu" is given: the plain defaults only.
    void startNew() override;
    void deleteShownAddress();

    // The hand-over from another window: after canClose, loadAddress(number),
    // else newAddress. Posted.
    void requestAddress(std::int32_t number);
    void requestNewAddress(Presets presets);
    // The same at once (the posted request lands here).
    void showRequested(std::int32_t number);

    bool handleCommand(int command) override;
    void activated(MainFrame& frame) override;

    // --- controls, for the frame's helpers and the tests -----------------------
    CategoryComboBox& categoryCombo() const { return *categoryCombo_; }
    QRadioButton& privateButton() const { return *privateButton_; }
    QRadioButton& businessButton() const { return *businessButton_; }
    QCheckBox& markedBox() const { return *markedBox_; }
    NumberField& numberField() const { return *numberField_; }
    DateField& dateField() const { return *dateField_; }
    QComboBox& salutationList() const { return *salutationList_; }
    LimitedTextEdit& noteField() const { return *noteField_; }
    QPushButton& bankButton() const { return *bankButton_; }
    QPushButton& textButton() const { return *textButton_; }
    // The line edit of a text field by its table name ("NAME1", "TEL2" ...).
    QLineEdit* textField(const char* fieldName) const;
    // The caption of one of the ten relabelled fields (ReadFieldLabels order).
    QLabel& fieldLabel(int index) const { return *labels_[static_cast<std::size_t>(index)]; }
    QWidget& form() const { return *form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab cycle through tabOrder_ within the form; the focus
    // chain of the frame around it would otherwise lead out of the form and
    // back in at the window's focus proxy (NAME1).
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createTopRow();
    void createFrames();
    void createNumberDateAndSalutation();
    void createTextFields();
    void createButtonsAndNote();
    void watchKeys(QWidget* widget);
    void placeCaptions();
    void setTabOrder();
    bool takesTab(QWidget* control) const;
    void showCategory();
    void navigate(int command);
    void offerNextFreeNumber();
    void carryPhonePrefix(int index);
    // Hands names and the number of phone field `index` (TEL1 = FirstPhone) to
    // the dial dialog as the form shows them.
    void dialPhoneField(int index);
    // Free field free (0..2): what its label says it holds, the caption of
    // its menu entry (empty for none), and opening it.
    LinkKind linkKind(int free) const;
    QString linkCaption(int free) const;
    void openLink(int free);
    void editBankDetails();
    void openNotes();
    void closeNotes();
    void textSearch();
    void applyPresets(Presets presets);
    void markProposed(QWidget* control);
    void clearProposal(QWidget* control);
    void clearProposals();
    // After a save: the text fields forget their typing (their own undo).
    void forgetTyping();
    void watchProposals();

    DbfTable& addresses_;
    CategorySource categories_;
    AddressRecord record_;
    bool isNew_ = false;
    bool isDirty_ = false;
    std::int32_t shownNumber_ = -1;
    DayNumber loadedDate_ = 0;

    // What markUnmodified remembers.
    int rememberedPartner_ = 0;
    bool rememberedMarked_ = false;
    QString rememberedSalutation_;
    QString rememberedCategory_;

    QScrollArea* scroller_ = nullptr;
    QWidget* form_ = nullptr;
    CategoryComboBox* categoryCombo_ = nullptr;
    QButtonGroup* partnerButtons_ = nullptr;
    QRadioButton* privateButton_ = nullptr;
    QRadioButton* businessButton_ = nullptr;
    QCheckBox* markedBox_ = nullptr;
    NumberField* numberField_ = nullptr;
    DateField* dateField_ = nullptr;
    QComboBox* salutationList_ = nullptr;
    std::array<QLineEdit*, 15> texts_{}; // NAME1 ... ORT, FREI1 ... FREI3, TEL1 ... TEL4
    std::array<QLabel*, 10> labels_{};
    std::array<QString, 10> labelTexts_; // as set, before any eliding
    // The captions left of the fields by column (0 the address, 1 the free
    // and phone fields) with their places in the form; widens is false
    // for the two that only move along with the column (PLZ / Ort).
    struct Caption {
        QLabel* label;
        QRect home;
        bool widens;
    };
    std::array<std::vector<Caption>, 2> captionColumns_;
    // Top to bottom, the left column before the right.
    std::vector<QWidget*> tabOrder_;
    LimitedTextEdit* noteField_ = nullptr;
    QPushButton* bankButton_ = nullptr;
    QPushButton* textButton_ = nullptr;
    std::vector<QWidget*> proposed_;
};

} // namespace orvita

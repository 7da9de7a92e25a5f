// AddressWindow: the form, its controls, and moving the record in and out.

#include "addresses/AddressWindow.h"
#include "addresses/LinkFields.h"

#include "addresses/AddressListFilter.h"
#include "addresses/AddressWindowRules.h"
#include "addresses/PhoneFieldMenu.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "database/FieldLabels.h"
#include "database/TableSet.h"
#include "engine/DbfTable.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"
#include "widgets/NumberField.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvita {
namespace {

constexpr const char* AddressSection = "ADRESSVERWALTUNG";
// Control numbers are not unique: the marked box, the date field, the salutation list and the note
// all carry 100. Code that finds a control by this property alone cannot tell those four apart.
constexpr int PartnerButtonsId = 91;
constexpr int MarkedBoxId = 100;
constexpr int NumberFieldId = 98;
constexpr int DateFieldId = 100;
constexpr int SalutationListId = 100;
constexpr int NoteFieldId = 100;
// Used twice: as the typing limit of the note field and in showRecord, which cuts a longer stored
// note to the same length. ListTextLimit plays the same double role for the salutation.
constexpr int NoteMaxLength = 249;
constexpr int ListTextLimit = 39;
constexpr int ScrollStep = 10;
// How far a caption column may grow to the left for a long relabelled caption:
// up to 5 pixels inside its frame.
constexpr int CaptionRoom = 10;

struct Rect {
    int x, y, w, h;
};

// One text field of the form with its caption.
struct TextControl {
    const char* name; // the table field, also the object name
    // A pointer to member, so that showRecord and readControls can move all fifteen texts in one
    // loop over the table.
    std::string AddressRecord::*member;
    int maxLength;
    const char* label; // fixed caption; nullptr when relabelled
    int relabelled;    // index into ReadFieldLabels, or -1
    Rect labelRect;
    Rect fieldRect;
    int controlId; // 0 for a field without a control number
};

using R = AddressRecord;

// In the form's control order (also the tab order).
const TextControl controls[15] = {
    {"NAME1", &R::Name1, 39, nullptr, 0, {25, 135, 90, 25}, {120, 130, 300, 25}, 0},
    {"NAME2", &R::Name2, 39, nullptr, 1, {25, 165, 90, 25}, {120, 160, 300, 25}, 0},
    {"NAME3", &R::Name3, 39, nullptr, 2, {25, 195, 90, 25}, {120, 190, 300, 25}, 0},
    {"STRASSE", &R::Strasse, 39, "&Strasse:", -1, {25, 225, 90, 25}, {120, 220, 300, 25}, 0},
    {"POSTFACH", &R::Postfach, 34, "Po&stfach:", -1, {25, 255, 90, 25}, {120, 250, 120, 25}, 0},
    {"LAND", &R::Land, 29, "&Land:", -1, {260, 255, 40, 23}, {305, 250, 115, 25}, 0},
    {"PLZ", &R::Plz, 9, "&PLZ /", -1, {25, 285, 45, 20}, {120, 280, 80, 25}, 0},
    {"ORT", &R::Ort, 39, "O&rt:", -1, {65, 285, 45, 20}, {205, 280, 215, 25}, 0},
    {"FREI1", &R::Frei1, 39, nullptr, 7, {460, 72, 85, 25}, {550, 70, 160, 25}, 0},
    {"FREI2", &R::Frei2, 39, nullptr, 8, {460, 102, 85, 25}, {550, 100, 160, 25}, 0},
    {"FREI3", &R::Frei3, 39, nullptr, 9, {460, 132, 85, 25}, {550, 130, 160, 25}, 0},
    {"TEL1", &R::Tel1, 39, nullptr, 3, {460, 192, 85, 25}, {550, 190, 160, 25}, 728},
    {"TEL2", &R::Tel2, 39, nullptr, 4, {460, 222, 85, 25}, {550, 220, 160, 25}, 729},
    {"TEL3", &R::Tel3, 39, nullptr, 5, {460, 252, 85, 25}, {550, 250, 160, 25}, 730},
    {"TEL4", &R::Tel4, 39, nullptr, 6, {460, 282, 85, 25}, {550, 280, 160, 25}, 731},
};
// Both constants are row positions in controls, and texts_ uses the same positions. Inserting or
// moving a row means adjusting them, the loop bounds of 15 and the split at row 8 between the two
// caption columns.
constexpr int FirstPhone = 11; // TEL1 in controls
constexpr int FirstFree = 8;   // FREI1 in controls

int primaryScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the result is 800, which is not below NarrowScreenWidth, so the form is
    // treated as on a wide screen.
    return screen ? screen->geometry().width() : AddressWindow::NarrowScreenWidth;
}

void place(QWidget* widget, const Rect& r) { widget->setGeometry(r.x, r.y, r.w, r.h); }

// The rectangle is a sibling of the controls drawn on it, not their parent. It has to be created
// before them, or it would cover them.
QFrame* greyRectangle(QWidget* parent, const Rect& r) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    place(frame, r);
    return frame;
}

// The box is decoration only: the controls inside it are children of the form and use form
// coordinates, not coordinates relative to the box.
QGroupBox* groupBox(QWidget* parent, const char* title, const Rect& r) {
    auto* box = new QGroupBox(uiText(title), parent);
    place(box, r);
    return box;
}

} // namespace

void RegisterAddressWindow(MainFrame& frame) {
    frame.setChildFactory(ChildKind::Address, []() -> MdiChild* {
        // Without an address table no window is built, and the factory answers nullptr. The
        // address table is bound by reference for the window's whole life, while the category
        // table is looked up again whenever the function is called.
        if (!addressTable())
            return nullptr;
        return new AddressWindow(*addressTable(), [] { return categoryTable(); });
    });
}

AddressWindow::AddressWindow(DbfTable& addresses, CategorySource categories, QWidget* parent, int screenWidth)
    : FormWindow(ChildKind::Address, "Adresse - ", parent), addresses_(addresses), categories_(std::move(categories)) {
    setObjectName(QStringLiteral("AddressWindow"));
    // Zero and negative widths both ask the screen; a positive value is taken as it is, which lets
    // a caller choose the narrow or the wide behaviour.
    if (screenWidth <= 0)
        screenWidth = primaryScreenWidth();
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setBackgroundRole(QPalette::Window);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("AddressForm"));
    form_->setFixedSize(FormWidth, FormHeight);
    scroller_->setWidget(form_);
    // The limit itself counts as wide: 799 gives permanent scroll bars, 800 gives them only when
    // needed.
    const bool narrow = screenWidth < NarrowScreenWidth;
    // Narrow screens always scroll; elsewhere a window made smaller than the
    // form still reaches every control.
    const Qt::ScrollBarPolicy policy = narrow ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    scroller_->setHorizontalScrollBarPolicy(policy);
    scroller_->setVerticalScrollBarPolicy(policy);
    scroller_->horizontalScrollBar()->setSingleStep(ScrollStep);
    scroller_->verticalScrollBar()->setSingleStep(ScrollStep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);

    // Has to run before anything below that shows or reads a record, because the control pointers
    // are null until then.
    createControls();
    watchProposals();
    resize(FormWidth, FormHeight);

    record_ = EmptyAddress();
    showRecord();
    // Runs after showRecord because it keeps a text already standing in the list; only an empty
    // one is replaced by the first entry.
    loadSalutations();
    markUnmodified();
    // The window thus starts with a new address. This can already raise the message about a
    // missing free number during construction.
    newAddress();
}

AddressWindow::~AddressWindow() { closeNotes(); }

// Created in the form's control order: where controls overlap their frames it is
// the stacking order. The tab order is set apart (setTabOrder).
void AddressWindow::createControls() {
    createTopRow();
    createFrames();
    createNumberDateAndSalutation();
    createTextFields();
    createButtonsAndNote();
    // findChildren also reaches nested widgets such as the line edit inside an editable combo, so
    // the Alt+arrow keys arrive in eventFilter whichever part has the focus. It must follow the
    // creation of all controls. TEL2 to TEL4 have the filter already; Qt does not call the same
    // filter twice for one event.
    for (QWidget* child : form_->findChildren<QWidget*>())
        watchKeys(child);
    // The form is not among its own children, so the loop above leaves it out.
    form_->installEventFilter(this); // a font change places the captions again
    setTabOrder();
    setFocusProxy(texts_[0]);
}

// Fills the list that focusNextPrevChild walks and gives Qt's own focus chain the same order. All
// controls must exist by now.
void AddressWindow::setTabOrder() {
    tabOrder_ = {categoryCombo_, privateButton_, businessButton_, markedBox_,
                 numberField_,   dateField_,     salutationList_};
    for (QLineEdit* edit : texts_) // NAME1 ... ORT, then FREI1 ... FREI3 and TEL1 ... TEL4
        tabOrder_.push_back(edit);
    for (QWidget* control : std::initializer_list<QWidget*>{bankButton_, textButton_, noteField_})
        tabOrder_.push_back(control);
    // Qt links the chain pair by pair, so the calls must go from front to back: first with second,
    // then second with third. Writing the bound as i + 1 avoids an unsigned underflow for an empty
    // list.
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
}

// As Qt's own chain: enabled, shown, taking Tab, and of a group of radio
// buttons only the chosen one.
bool AddressWindow::takesTab(QWidget* control) const {
    // isVisibleTo asks whether the control would show if the form did, so the answer does not
    // depend on the window being on screen.
    if (!control->isEnabled() || !control->isVisibleTo(form_) || !(control->focusPolicy() & Qt::TabFocus))
        return false;
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const QButtonGroup* group = button ? button->group() : nullptr;
    // With "Privat" chosen, Tab skips "Geschäft", which is then reached with the arrow keys. If an
    // exclusive group had no chosen button, each of its buttons would take Tab, so the group could
    // still be entered.
    return !group || !group->exclusive() || !group->checkedButton() || button->isChecked();
}

bool AddressWindow::focusNextPrevChild(bool next) {
    const auto n = static_cast<std::ptrdiff_t>(tabOrder_.size());
    std::ptrdiff_t at = -1;
    // The focus may sit in an inner editor of a combined control, so the search climbs from the
    // focus widget through its parents until one is in tabOrder_.
    for (QWidget* w = QApplication::focusWidget(); w && at < 0; w = w->parentWidget()) {
        const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), w);
        if (found != tabOrder_.end())
            at = found - tabOrder_.begin();
    }
    // The focus is on none of the listed controls, so the base class decides.
    if (at < 0)
        return FormWindow::focusNextPrevChild(next);
    // Tries each other control once and wraps at both ends. With 25 entries, Shift+Tab from index
    // 0 gives (0 + 25 - 1) % 25 = 24, the note; Tab from 24 gives (24 + 1) % 25 = 0, the category.
    // Adding n - step instead of subtracting step keeps the remainder from going negative.
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        QWidget* candidate = tabOrder_[static_cast<std::size_t>((at + (next ? step : n - step)) % n)];
        if (takesTab(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No other control takes Tab: the key still counts as handled, so the focus stays where it is
    // instead of leaving the form.
    return true;
}

// Category, private or business, marked.
void AddressWindow::createTopRow() {
    QWidget* f = form_;
    groupBox(f, "", {10, 2, 270, 44});
    auto* categoryLabel = new QLabel(uiText("&Kategorie:"), f);
    place(categoryLabel, {20, 17, 70, 25});
    categoryCombo_ = new CategoryComboBox(f, categories_);
    categoryCombo_->setMaxVisibleItems(8);
    place(categoryCombo_, {100, 16, 170, 25});
    // A caption's & shortcut works only through its buddy: Alt+K moves the focus to the combo. The
    // other captions are tied to their fields in the same way.
    categoryLabel->setBuddy(categoryCombo_);

    groupBox(f, "", {290, 2, 235, 44});
    privateButton_ = new QRadioButton(uiText("Pr&ivat"), f);
    place(privateButton_, {305, 17, 90, 25});
    // An octal escape ends after three digits, so the text can go on directly behind it; the
    // hexadecimal escapes in this file need a split string.
    businessButton_ = new QRadioButton(uiText("&Gesch\344ft"), f);
    place(businessButton_, {425, 15, 100, 25});
    partnerButtons_ = new QButtonGroup(this);
    // The ids 0 and 1 are what checkedId returns; markUnmodified stores that value and isModified
    // compares it.
    partnerButtons_->addButton(privateButton_, 0);
    partnerButtons_->addButton(businessButton_, 1);
    for (QRadioButton* button : {privateButton_, businessButton_})
        button->setProperty(ControlIdProperty, PartnerButtonsId);
    // Chosen before the connection below on purpose. The signal would lead to placeCaptions, which
    // uses every entry of labels_, and those captions are created only later in createTextFields.
    privateButton_->setChecked(true);
    // The labels follow the choice at once, before anything is saved.
    connect(partnerButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of choice signals twice, once for the button going off and once for the one
        // coming on. Only the second relabels.
        if (checked)
            refresh();
    });

    greyRectangle(f, {535, 10, 185, 35});
    markedBox_ = new QCheckBox(uiText("&Markiert"), f);
    markedBox_->setProperty(ControlIdProperty, MarkedBoxId);
    place(markedBox_, {555, 15, 85, 25});
}

// The boxes around the address, the free fields, the phones and the note.
void AddressWindow::createFrames() {
    QWidget* f = form_;
    groupBox(f, "Adresse", {10, 50, 420, 265});
    greyRectangle(f, {445, 60, 275, 105});
    groupBox(f, "Telefonverbindung", {445, 170, 276, 145});
    groupBox(f, "Noti&z", {200, 320, 520, 170});
}

void AddressWindow::createNumberDateAndSalutation() {
    QWidget* f = form_;
    auto* numberLabel = new QLabel(uiText("N&ummer:"), f);
    place(numberLabel, {25, 72, 93, 25});
    // The geometry just set is kept as the caption's home place. placeCaptions computes from it
    // each time, so repeated shifts never add up. The date caption is left out because it stands
    // between two fields, as LAND's does.
    captionColumns_[0].push_back({numberLabel, numberLabel->geometry(), true});
    numberField_ = new NumberField(f);
    numberField_->setObjectName(QStringLiteral("NUMMER"));
    numberField_->setProperty(ControlIdProperty, NumberFieldId);
    place(numberField_, {120, 70, 80, 25});
    numberLabel->setBuddy(numberField_);
    connect(numberField_, &NumberField::rightClicked, this, &AddressWindow::offerNextFreeNumber);

    auto* dateLabel = new QLabel(uiText("&Erf. Datum:"), f);
    place(dateLabel, {225, 72, 80, 25});
    dateField_ = new DateField(f);
    dateField_->setObjectName(QStringLiteral("ERFDATUM"));
    dateField_->setProperty(ControlIdProperty, DateFieldId);
    place(dateField_, {310, 70, 110, 25});
    dateLabel->setBuddy(dateField_);

    auto* salutationLabel = new QLabel(uiText("A&nrede:"), f);
    place(salutationLabel, {25, 105, 85, 25});
    captionColumns_[0].push_back({salutationLabel, salutationLabel->geometry(), true});
    salutationList_ = new QComboBox(f);
    salutationList_->setObjectName(QStringLiteral("ANREDE"));
    salutationList_->setEditable(true);
    // A typed salutation is accepted as text but not added to the list when Enter is pressed.
    salutationList_->setInsertPolicy(QComboBox::NoInsert);
    salutationList_->setMaxVisibleItems(8);
    salutationList_->setProperty(ControlIdProperty, SalutationListId);
    LimitInput(*salutationList_, ListTextLimit);
    place(salutationList_, {120, 100, 300, 25});
    salutationLabel->setBuddy(salutationList_);
    // The caption's buddy is the combo; its inner line edit is a separate widget and needs a name
    // of its own.
    salutationList_->lineEdit()->setAccessibleName(uiText("Anrede"));
}

// The name, address, free and phone fields with their captions.
void AddressWindow::createTextFields() {
    QWidget* f = form_;
    for (int i = 0; i < 15; ++i) {
        const TextControl& c = controls[i];
        // A relabelled caption starts empty and gets its text in applyFieldLabels, which reaches
        // it through labels_.
        auto* label = new QLabel(c.label ? uiText(c.label) : QString(), f);
        // Must come before the geometry is stored as the caption's home place below.
        place(label, c.labelRect);
        // LAND's caption stands between two fields, in no column.
        if (std::string_view(c.name) != "LAND")
            captionColumns_[i < 8 ? 0 : 1].push_back(
                {label, label->geometry(), std::string_view(c.name) != "PLZ" && std::string_view(c.name) != "ORT"});
        auto* edit = new QLineEdit(f);
        edit->setObjectName(QString::fromLatin1(c.name));
        LimitInput(*edit, c.maxLength);
        if (c.controlId)
            edit->setProperty(ControlIdProperty, c.controlId);
        place(edit, c.fieldRect);
        label->setBuddy(edit);
        texts_[static_cast<std::size_t>(i)] = edit;
        // The label order differs from the row order: TEL1 is row 11 but label 3, FREI1 is row 8
        // but label 7. Together the rows must fill all ten entries, since placeCaptions uses each
        // without a null check.
        if (c.relabelled >= 0)
            labels_[static_cast<std::size_t>(c.relabelled)] = label;
    }
    // Entering TEL2..TEL4 may take the prefix of the number above.
    for (int i = FirstPhone + 1; i < FirstPhone + 4; ++i)
        texts_[static_cast<std::size_t>(i)]->installEventFilter(this);
    for (int i = FirstPhone; i < FirstPhone + 4; ++i)
        AddDialAction(*texts_[static_cast<std::size_t>(i)], [this, i] { dialPhoneField(i); });
    // The caption is passed as a function because it depends on the current label and on private
    // or business, both of which can change while the window is open.
    for (int i = FirstFree; i < FirstFree + 3; ++i)
        AddLinkAction(
            *texts_[static_cast<std::size_t>(i)], [this, i] { return linkCaption(i - FirstFree); },
            [this, i] { openLink(i - FirstFree); });
}

// Private and business addresses have separate labels, so the same free field can hold a link for
// one and plain text for the other. The label is read anew at each call.
LinkKind AddressWindow::linkKind(int free) const {
    return LinkKindOfLabel(ReadFieldLabel(businessButton_->isChecked(), LabelFrei1 + free));
}

QString AddressWindow::linkCaption(int free) const {
    switch (linkKind(free)) {
    case LinkKind::Mail: return uiText("E-Mail &schreiben");
    case LinkKind::Web:
        // The string is split because a hexadecimal escape takes in every hex digit that follows:
        // written in one piece, the two f's of the word would become part of the character code.
        return uiText("Im &Browser \xF6"
                      "ffnen");
    case LinkKind::None: break;
    }
    return {};
}

// The field's text goes to the desktop's mail program or browser only as a
// link built from a checked address.
void AddressWindow::openLink(int free) {
    const LinkKind kind = linkKind(free);
    const std::string text = Win1252Text(*texts_[static_cast<std::size_t>(FirstFree + free)]);
    // Mail is the only kind with its own check; any other goes through WebUrl. An empty result
    // means the text did not pass, and nothing is opened.
    const std::optional<std::string> url = kind == LinkKind::Mail ? MailUrl(text) : WebUrl(text);
    if (!url) {
        warn(this, kind == LinkKind::Mail ? "Das ist keine E-Mail-Adresse, die ge\xF6"
                                            "ffnet werden kann."
                                          : "Das ist keine Internetadresse (http oder https), die ge\xF6"
                                            "ffnet werden kann.");
        return;
    }
    // A false result is reported to the user as no program being set up for this kind of link.
    if (!CurrentUserInteraction().OpenUrl(*url))
        warn(this,
             kind == LinkKind::Mail
                 ? "Es ist kein E-Mail-Programm eingerichtet.\r\nRichten Sie in den Einstellungen des Desktops eines "
                   "ein."
                 : "Es ist kein Browser eingerichtet.\r\nRichten Sie in den Einstellungen des Desktops einen ein.");
}

void AddressWindow::dialPhoneField(int index) {
    // The dialog is opened first, then given its data. The texts come from the fields and not from
    // record_, which does not follow typing until readControls runs.
    sendToFrame(Command::OpenDialDialog);
    sendToFrame(Command::HandOverPhoneNumber, {Win1252Text(*texts_[0]), Win1252Text(*texts_[1]),
                                               Win1252Text(*texts_[static_cast<std::size_t>(index)])});
}

// The bank and text buttons and the short note.
void AddressWindow::createButtonsAndNote() {
    QWidget* f = form_;
    bankButton_ = new QPushButton(uiText("&Bankverbindung"), f);
    // The control number is the command number itself, and a click takes the same path through
    // handleCommand as the command given elsewhere.
    bankButton_->setProperty(ControlIdProperty, Command::BankDetails);
    place(bankButton_, {30, 380, 120, 30});
    connect(bankButton_, &QPushButton::clicked, this, [this] { handleCommand(Command::BankDetails); });
    textButton_ = new QPushButton(uiText("Te&xt"), f);
    textButton_->setProperty(ControlIdProperty, Command::OpenNotesWindow);
    place(textButton_, {30, 420, 120, 30});
    connect(textButton_, &QPushButton::clicked, this, [this] { handleCommand(Command::OpenNotesWindow); });

    noteField_ = new LimitedTextEdit(NoteMaxLength, f);
    noteField_->setObjectName(QStringLiteral("INFO"));
    // The box around it is no parent: screen readers get the name here.
    noteField_->setAccessibleName(uiText("Notiz"));
    noteField_->setProperty(ControlIdProperty, NoteFieldId);
    place(noteField_, {210, 340, 500, 140});
}

// Compares the text of the names, not the pointers, so fieldName must not be null. Fields outside
// the table, such as NUMMER or ANREDE, give nullptr.
QLineEdit* AddressWindow::textField(const char* fieldName) const {
    for (int i = 0; i < 15; ++i)
        if (std::string_view(controls[i].name) == fieldName)
            return texts_[static_cast<std::size_t>(i)];
    return nullptr;
}

// Keeps the whole texts in labelTexts_ before placing them. A later font change can then measure
// the full captions again, even where the label itself shows a shortened one.
void AddressWindow::applyFieldLabels() {
    const auto labels = ReadFieldLabels(businessButton_->isChecked());
    for (std::size_t i = 0; i < LabelledFieldCount; ++i)
        labelTexts_[i] = uiText(labels[i]);
    placeCaptions();
}

// A relabelled caption takes 14 characters, more than the form's caption
// columns hold in today's fonts. A column whose captions need more room
// grows to the left, all its captions together so they stay aligned; the
// fields keep their places. What a larger font still makes too long is
// elided, with the whole caption as its tooltip.
void AddressWindow::placeCaptions() {
    for (std::vector<Caption>& column : captionColumns_) {
        // Only relabelled captions ask for room. A text of 97 pixels in NAME1's 90 gives a shift
        // of 7: the caption goes from x 25 to 18 and becomes 97 wide, so its right edge stays at
        // 115. A text of 110 asks for 20, gets 10 and is elided at 100.
        int shift = 0;
        for (std::size_t i = 0; i < LabelledFieldCount; ++i)
            for (const Caption& caption : column)
                if (caption.label == labels_[i])
                    shift = std::max(shift, caption.label->fontMetrics().horizontalAdvance(labelTexts_[i]) -
                                                caption.home.width());
        shift = std::clamp(shift, 0, CaptionRoom);
        // Captions that do not widen keep their width and just move. PLZ and Ort share one row, so
        // widening them would push them into each other.
        for (const Caption& caption : column)
            caption.label->setGeometry(caption.home.x() - shift, caption.home.y(),
                                       caption.home.width() + (caption.widens ? shift : 0), caption.home.height());
    }
    // Comes after the loop above because the test uses the final width of each label.
    for (std::size_t i = 0; i < LabelledFieldCount; ++i) {
        QLabel* label = labels_[i];
        const QString& whole = labelTexts_[i];
        const QFontMetrics metrics = label->fontMetrics();
        const bool fits = metrics.horizontalAdvance(whole) <= label->width();
        label->setText(fits ? whole : metrics.elidedText(whole, Qt::ElideRight, label->width()));
        // Also clears an old tooltip once the caption fits again.
        label->setToolTip(fits ? QString() : whole);
    }
}

void AddressWindow::refresh() { applyFieldLabels(); }

void AddressWindow::loadSalutations() {
    const QString shown = salutationList_->currentText();
    // Refilling the list is not a user's choice, so the combo's listeners hear nothing of it.
    const QSignalBlocker quiet(salutationList_);
    salutationList_->clear();
    for (const std::string& salutation : Salutations())
        salutationList_->addItem(uiText(salutation));
    // The first entry is the default for an empty field. A text that stood there before returns
    // even if the new list lacks it, because an editable combo accepts any text.
    salutationList_->setCurrentIndex(0);
    if (!shown.isEmpty())
        salutationList_->setCurrentText(shown);
}

void AddressWindow::showCategory() {
    const QSignalBlocker quiet(categoryCombo_);
    if (record_.Kategorie.empty()) {
        categoryCombo_->setCurrentIndex(-1);
        return;
    }
    // A category missing from the list is added to it. readControls takes the category from the
    // combo's text, so without this entry the address would lose its own on the next read.
    if (!categoryCombo_->selectEntry(record_.Kategorie)) {
        categoryCombo_->addItem(uiText(record_.Kategorie));
        categoryCombo_->selectEntry(record_.Kategorie);
    }
}

// Copies record_ into the controls and leaves the captions and most of the change tracking alone.
// Callers follow it with markUnmodified and, for the captions, applyFieldLabels or refresh.
void AddressWindow::showRecord() {
    showCategory();
    // Limits the number to what the field can hold: a negative one shows as 0, one above the
    // maximum as the maximum.
    numberField_->setValue(std::clamp<std::int32_t>(record_.Nummer, 0, NumberField::Maximum));
    for (int i = 0; i < 15; ++i)
        texts_[static_cast<std::size_t>(i)]->setText(
            uiText((record_.*(controls[i].member)).substr(0, static_cast<std::size_t>(controls[i].maxLength))));
    dateField_->setDate(record_.ErfDatum);
    // Read back from the field rather than taken from the record, so that isModified compares two
    // values that both came from the field.
    loadedDate_ = dateField_->date();
    salutationList_->setCurrentText(uiText(record_.Anrede.substr(0, ListTextLimit)));
    {
        // Without the block the choice would relabel the form in the middle of filling it.
        const QSignalBlocker quiet(partnerButtons_);
        (record_.IsBusiness() ? businessButton_ : privateButton_)->setChecked(true);
    }
    markedBox_->setChecked(record_.Tag == 1);
    noteField_->setStoredText(record_.Info.substr(0, NoteMaxLength));
}

// The reverse of showRecord. record_ is changed in place, so parts of it without a control keep
// their values.
void AddressWindow::readControls() {
    record_.Nummer = numberField_->number();
    for (int i = 0; i < 15; ++i)
        record_.*(controls[i].member) = Win1252Text(*texts_[static_cast<std::size_t>(i)]);
    record_.ErfDatum = dateField_->date();
    record_.Anrede = Win1252Text(*salutationList_);
    record_.Kategorie = Win1252Text(*categoryCombo_);
    record_.SetBusiness(businessButton_->isChecked());
    record_.Tag = markedBox_->isChecked() ? 1 : 0;
    record_.Info = noteField_->storedText();
}

// Typed fields count by their modified flag, so text typed and removed again still counts. The
// choices, combos and the marked box are compared with remembered values, so going back to the old
// choice counts as unchanged. isDirty_ stands for text the window filled in itself. A changed
// number alone does not count.
bool AddressWindow::isModified() const {
    for (QLineEdit* edit : texts_)
        if (edit->isModified())
            return true;
    return noteField_->isModified() || dateField_->isModified() || dateField_->date() != loadedDate_ ||
           partnerButtons_->checkedId() != rememberedPartner_ || markedBox_->isChecked() != rememberedMarked_ ||
           salutationList_->currentText() != rememberedSalutation_ ||
           categoryCombo_->currentText() != rememberedCategory_ || isDirty_;
}

void AddressWindow::markUnmodified() {
    numberField_->editor()->setModified(false);
    for (QLineEdit* edit : texts_)
        edit->setModified(false);
    noteField_->setModified(false);
    dateField_->setModified(false);
    loadedDate_ = dateField_->date();
    rememberedPartner_ = partnerButtons_->checkedId();
    rememberedMarked_ = markedBox_->isChecked();
    rememberedSalutation_ = salutationList_->currentText();
    rememberedCategory_ = categoryCombo_->currentText();
    isDirty_ = false;
    // The new state is cleared here too, so newAddress has to set it again after calling this.
    isNew_ = false;
}

// Replaces the shown address without asking about changes; the caller has to settle that first. An
// unknown number returns false before anything is replaced, so the old address stays on the form.
bool AddressWindow::loadAddress(std::int32_t number) {
    if (!addresses_.FindNummer(number, false)) {
        claimKeyboard();
        return false;
    }
    closeNotes();
    clearProposals();
    // Reads the record the table stands on, which is the one FindNummer has just found.
    record_ = LoadAddress(addresses_);
    isDirty_ = false;
    showRecord();
    shownNumber_ = record_.Nummer;
    // The number of a stored address cannot be edited; newAddress opens the field again.
    numberField_->setEnabled(false);
    setCaptionText(record_.Name1);
    // After showRecord, so that the remembered values are those of the address just loaded.
    markUnmodified();
    applyFieldLabels();
    textButton_->setEnabled(true);
    claimKeyboard();
    return true;
}

void AddressWindow::newAddress(Presets presets) {
    closeNotes();
    clearProposals();
    shownNumber_ = -1;
    record_ = EmptyAddress();
    const std::optional<std::int32_t> proposed = ProposedAddressNumber(addresses_);
    // With no number to propose the field shows 0, and the message follows at the end, when the
    // form is complete.
    record_.Nummer = proposed.value_or(0);
    showRecord();
    numberField_->setEnabled(true);
    setCaptionText("NEU");

    // After showRecord, which would overwrite the presets, and before markUnmodified, so that
    // values taken over do not count as changes by the user.
    applyPresets(presets);

    textButton_->setEnabled(false);
    markUnmodified();
    isNew_ = true;
    // The presets may have changed private or business, and the captions have to match the final
    // choice.
    refresh();
    texts_[0]->setFocus();
    if (!proposed)
        warn(this, NoFreeAddressNumberMessage);
}

bool AddressWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only tests that Alt is among the modifiers, so Shift+Alt+Up works as well. Other keys
        // with Alt leave command at 0 and pass on, which keeps the caption shortcuts working.
        if (key->modifiers() & Qt::AltModifier) {
            int command = 0;
            switch (key->key()) {
            case Qt::Key_Up: command = Command::First; break;
            case Qt::Key_Left: command = Command::Previous; break;
            case Qt::Key_Right: command = Command::Next; break;
            case Qt::Key_Down: command = Command::Last; break;
            default: break;
            }
            // Releases from auto-repeat are swallowed without effect, so holding the key down
            // moves one address, not many. The command is queued and runs after this event is
            // finished, not while the control is still handling it.
            if (command) {
                // Taken on release; the press is swallowed
                // so a list does not open under it.
                if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                    QMetaObject::invokeMethod(
                        this, [this, command] { handleCommand(command); }, Qt::QueuedConnection);
                return true;
            }
        }
    }
    if (watched == form_ && event->type() == QEvent::FontChange)
        placeCaptions();
    // TEL1 is left out because no number stands above it. The event is not consumed and goes on to
    // the field as usual.
    if (event->type() == QEvent::FocusIn) {
        for (int i = FirstPhone + 1; i < FirstPhone + 4; ++i)
            if (watched == texts_[static_cast<std::size_t>(i)])
                carryPhonePrefix(i);
    }
    return FormWindow::eventFilter(watched, event);
}

void AddressWindow::watchKeys(QWidget* widget) { widget->installEventFilter(this); }

void AddressWindow::carryPhonePrefix(int index) {
    QLineEdit* field = texts_[static_cast<std::size_t>(index)];
    QLineEdit* above = texts_[static_cast<std::size_t>(index - 1)];
    // Only a number typed in this session passes its prefix on, not a loaded one. A field the user
    // has emptied is modified and stays empty. A prefix filled into TEL2 does not mark TEL2 as
    // modified, so TEL3 takes nothing from it until the user types there.
    if (!field->text().isEmpty() || !above->isModified() || field->isModified())
        return;
    const std::optional<std::string> prefix = PhonePrefix(Win1252Text(*above));
    if (!prefix)
        return;
    field->setText(uiText(*prefix));
    // Selected, so that typing replaces the prefix.
    field->selectAll();
    // setText resets the field's modified flag, so isModified would miss the filled prefix without
    // this.
    isDirty_ = true;
}

} // namespace orvita

/*
 * Runs the address list window: filters and search field on top, the grid in the middle, the "Gehe
 * zu" field below. A changed filter control leads through filterChanged to refresh, which copies
 * the controls into the grid's filter and invalidates the rows. The search field goes its own way
 * through searchChanged. Commands arrive in handleCommand, which serves them here, passes them to
 * the frame or leaves them to TableWindow. New and shown addresses go to the entry window, which
 * is reached through the frame. Grid and window work on the same table, so its current record
 * moves with either of them.
 */
#include "addresses/AddressListWindow.h"
#include "widgets/WaitCursor.h"

#include "addresses/AddressBook.h"
#include "addresses/AddressWindow.h"

#include "addresses/AddressListSearchDialog.h"
#include "addresses/AddressListSortDialog.h"
#include "addresses/AddressListView.h"
#include "addresses/CategoryComboBox.h"
#include "addresses/CategoryDialog.h"
#include "database/AddressTable.h"
#include "database/DeletedAddresses.h"
#include "database/TableSet.h"
#include "engine/DbfTable.h"
#include "frame/CommandHints.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "widgets/ControlId.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace orvita {
namespace {

// The search row lies between the filters and the grid.
constexpr int SearchTop = 52;
// The search field ends at 52 + 25 = 77, which leaves 5 pixels above the grid.
constexpr int ViewTop = 82;
// Room under the grid for the "Gehe zu" field, which is 25 pixels high with 5 above and 5 below.
constexpr int ViewBottom = 35;
constexpr int MarkedFrameMinimum = 160;

constexpr int PartnerButtonsId = 91;
constexpr int OnlyMarkedId = 91;
constexpr int GoToFieldId = 54;
constexpr int GoToPrefixLimit = 40; // the widest sort field
constexpr int SearchFieldId = 55;
constexpr int SearchTextLimit = 40; // the widest searched field

int primaryScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width counts as just wide enough, since the sideways scroll bar is made
    // only below this value.
    return screen ? screen->geometry().width() : AddressListWindow::NarrowScreenWidth;
}

// The stored address the entry window shows, -1 without an entry window or
// while it shows a new one.
std::int32_t entryWindowNumber() {
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return -1;
    const auto* entry = dynamic_cast<const AddressWindow*>(frame->childWindow(ChildKind::Address));
    return entry ? entry->shownNumber() : -1;
}

} // namespace

void RegisterAddressListWindow(MainFrame& frame) {
    // The factory gives no window while there is no address table. The categories go in as a
    // function, so categoryTable() is asked when they are needed and not once at creation.
    frame.setChildFactory(ChildKind::AddressList, []() -> MdiChild* {
        if (!addressTable())
            return nullptr;
        return new AddressListWindow(*addressTable(), [] { return categoryTable(); });
    });
}

AddressListWindow::AddressListWindow(DbfTable& addresses, CategorySource categories, QWidget* parent, int screenWidth)
    : TableWindow(ChildKind::AddressList, parent), addresses_(addresses), categories_(std::move(categories)) {
    setObjectName(QStringLiteral("AddressListWindow"));
    setWindowTitle(QStringLiteral("Adressenliste"));
    // Zero or less means to measure the screen; a positive width given by the caller is taken as
    // it is.
    if (screenWidth <= 0)
        screenWidth = primaryScreenWidth();
    if (screenWidth < NarrowScreenWidth) {
        horizontalBar_ = new QScrollBar(Qt::Horizontal, this);
        horizontalBar_->setObjectName(QStringLiteral("SidewaysScroller"));
        horizontalBar_->setRange(0, ScrollSteps);
        horizontalBar_->setSingleStep(1);
        horizontalBar_->setPageStep(8);
        // Scrolling moves nothing by itself: layoutControls places the controls anew from the
        // bar's value.
        connect(horizontalBar_, &QScrollBar::valueChanged, this, [this] { layoutControls(); });
    }
    createControls();
    listView_ = new AddressListView(this, addresses_);
    // The margins match the place layoutControls gives the grid, so the two have to be changed
    // together.
    setViewMargins(QMargins(10, ViewTop, 10, ViewBottom));
    setView(listView_);
    // Made after the grid, so that Tab runs as the window reads: the
    // filters, the search field, the grid below it, "Gehe zu" under the grid.
    createGoToField();
    resize(760, 420);

    setColumnTitles();
    // laidOut_ is still false, so this click in code starts no filterChanged; the two calls below
    // do that work once, with the filter set before the first row is looked for.
    allButton_->setChecked(true);
    refresh();
    listView_->moveBy(TableView::First);
    // From here on the partner buttons act on the list.
    laidOut_ = true;
    layoutControls();
}

void AddressListWindow::createControls() {
    // Boxes and controls are siblings with the window as parent. A later sibling lies above an
    // earlier one, so each box must be made before the controls that appear on it.
    categoryGroup_ = new QGroupBox(this);
    categoryLabel_ = new QLabel(uiText("&Kategorie:"), this);
    categoryCombo_ = new CategoryComboBox(this, categories_);
    categoryCombo_->setMaxVisibleItems(8);
    categoryLabel_->setBuddy(categoryCombo_);

    partnerGroup_ = new QGroupBox(this);
    privateButton_ = new QRadioButton(uiText("Pr&ivat"), this);
    businessButton_ = new QRadioButton(uiText("&Gesch\344ft"), this);
    allButton_ = new QRadioButton(uiText("A&lle"), this);
    partnerButtons_ = new QButtonGroup(this);
    // The ids are the enum's values, which lets partnerChoice cast the checked id straight back.
    partnerButtons_->addButton(allButton_, static_cast<int>(PartnerChoice::All));
    partnerButtons_->addButton(privateButton_, static_cast<int>(PartnerChoice::Private));
    partnerButtons_->addButton(businessButton_, static_cast<int>(PartnerChoice::Business));
    for (QRadioButton* button : {privateButton_, businessButton_, allButton_})
        button->setProperty(ControlIdProperty, PartnerButtonsId);

    markedFrame_ = new QFrame(this);
    markedFrame_->setFrameShape(QFrame::StyledPanel);
    markedFrame_->setFrameShadow(QFrame::Raised);
    markedFrame_->setAutoFillBackground(true);
    onlyMarked_ = new QCheckBox(uiText("nur &markierte"), this);
    onlyMarked_->setProperty(ControlIdProperty, OnlyMarkedId);

    // Right after the filters in the tab order.
    searchLabel_ = new QLabel(uiText("S&uchen:"), this);
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("SearchField"));
    searchField_->setProperty(ControlIdProperty, SearchFieldId);
    searchField_->setPlaceholderText(uiText("Name, Ort oder Telefon"));
    searchField_->setClearButtonEnabled(true);
    LimitInput(*searchField_, SearchTextLimit);
    // Brings the field's key presses to eventFilter, where Escape, Down and Enter get their
    // meaning for the list.
    searchField_->installEventFilter(this);
    searchLabel_->setBuddy(searchField_);

    // A change of choice toggles two buttons, one off and one on; acting on the checked one alone
    // filters once.
    connect(partnerButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && laidOut_)
            filterChanged();
    });
    connect(onlyMarked_, &QCheckBox::toggled, this, [this] { filterChanged(); });
    connect(categoryCombo_, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    // textChanged, not textEdited: the clear button and Escape count too.
    connect(searchField_, &QLineEdit::textChanged, this, [this] { searchChanged(); });
}

void AddressListWindow::layoutControls() {
    // Resizing or scrolling can lead here while the constructor has not made the grid yet.
    if (!listView_)
        return;
    const int barHeight = horizontalBar_ ? horizontalBar_->sizeHint().height() : 0;
    // At the bar's last value the offset equals the extra width added below, so the right end of
    // the contents then meets the right edge of the window.
    const int offset = horizontalBar_ ? horizontalBar_->value() * ScrollStep : 0;
    // On a narrow screen the contents are laid out wider than the window and
    // shifted by the scroll position.
    const int width = horizontalBar_ ? this->width() + ScrollSteps * ScrollStep : this->width();
    const int height = this->height() - barHeight;
    auto place = [offset](QWidget* widget, int x, int y, int w, int h) { widget->setGeometry(x - offset, y, w, h); };

    place(categoryGroup_, 10, 2, 270, 44);
    place(categoryLabel_, 20, 17, 90, 25);
    place(categoryCombo_, 100, 16, 170, 25);
    place(partnerGroup_, 290, 2, 270, 44);
    place(privateButton_, 300, 15, 80, 25);
    place(businessButton_, 380, 15, 100, 25);
    place(allButton_, 485, 15, 60, 25);
    // At a width of 760 the frame gets 760 - 580 = 180 and ends 10 pixels before the edge; below
    // 740 it keeps its minimum of 160.
    place(markedFrame_, 570, 10, std::max(MarkedFrameMinimum, width - 580), 35);
    place(onlyMarked_, 580, 15, 105, 25);
    place(searchLabel_, 20, SearchTop + 3, 60, 22);
    place(searchField_, 85, SearchTop, 250, 25);
    // At 760 by 420 without a scroll bar the grid gets 740 by 420 - 82 - 35 = 303.
    place(listView_, 10, ViewTop, width - 20, height - ViewTop - ViewBottom);
    place(goToLabel_, 20, height - ViewBottom + 10, 60, 25);
    place(goToField_, 85, height - ViewBottom + 5, 140, 25);
    // Placed without the offset, so the bar itself stays put while the contents shift.
    if (horizontalBar_)
        horizontalBar_->setGeometry(0, this->height() - barHeight, this->width(), barHeight);
}

void AddressListWindow::resizeEvent(QResizeEvent* event) {
    TableWindow::resizeEvent(event);
    layoutControls();
}

PartnerChoice AddressListWindow::partnerChoice() const {
    const int id = partnerButtons_->checkedId();
    // checkedId() is -1 while no button is checked, which counts as no partner filter.
    return id < 0 ? PartnerChoice::All : static_cast<PartnerChoice>(id);
}

void AddressListWindow::setPartnerChoice(PartnerChoice choice) {
    // If this changes the choice, the toggle signal filters the list, so callers need no refresh
    // of their own.
    partnerButtons_->button(static_cast<int>(choice))->setChecked(true);
}

// Takes over the controls' state but does not move the list; a caller that wants the first row
// asks for it separately, as filterChanged does.
void AddressListWindow::refresh() {
    AddressListFilter& filter = listView_->filter();
    filter.setPartnerChoice(partnerChoice());
    filter.onlyMarked = onlyMarked_->isChecked();
    filter.setCategoryChoice(categoryCombo_->selectedEntry());
    setColumnTitles();
    listView_->invalidateAll();
}

void AddressListWindow::filterChanged() {
    refresh();
    // Accepted addresses may lie above the top row (after "Gehe zu", say),
    // and the grid gives no sign of them: every change of filter shows the
    // list from its first accepted address.
    listView_->moveBy(TableView::First);
}

void AddressListWindow::setColumnTitles() {
    const auto titles = AddressListTitles(partnerChoice());
    // The titles count from 0, the grid's columns from 1.
    for (int i = 0; i < 5; ++i)
        listView_->setColumnTitle(i + 1, uiText(titles[static_cast<std::size_t>(i)]));
}

void AddressListWindow::updateBars(MainFrame& frame) {
    for (int command : {Command::Copy, Command::TextSearch, Command::Query, Command::MailMerge, Command::SortByName1,
                        Command::SortByName2, Command::SortByPostcode, Command::SortByTown, Command::SortByPhone})
        frame.enableButton(command);
    frame.setPrintHint(EnvelopeHint);
}

bool AddressListWindow::handleCommand(int command) {
    // 0 means that the command is no sort command, and the switch below decides.
    if (const int field = SortFieldOfCommand(command)) {
        sortBy(field);
        return true;
    }
    switch (command) {
    case Command::Delete: deleteHighlighted(); return true;
    case Command::TextSearch: textSearch(); return true;
    case Command::Help: showHelpIndex(this); return true;
    case Command::RefreshCategories: {
        // Read before load() refills the combo, so that the choice can be selected again; refresh
        // then takes into the filter whatever the combo shows in the end.
        const std::string chosen = categoryCombo_->selectedEntry();
        categoryCombo_->load();
        categoryCombo_->selectEntry(chosen);
        refresh();
        return true;
    }
    case Command::RereadRecords:
        // The old hits go first, so that the rows refresh asks for are tested against the table as
        // it is now.
        listView_->forgetSearch();
        refresh();
        return true;
    case Command::Query:
    case Command::MailMerge: sendToFrame(command); return true;
    // Unlike Show below, this goes on without a highlighted row: the number is then -1 and the
    // entry window is asked for a new address.
    case Command::OpenAddressWindow: showInEntryWindow(listView_->highlightedNumber()); return true;
    case Command::Show:
    case Command::GoToCurrent: {
        // Showing "the highlighted address" with none highlighted would open
        // an empty form as if a new address were wanted.
        const std::int32_t number = listView_->highlightedNumber();
        if (number < 0)
            messageBox(this, NoAddressChosenText, NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
        else
            showInEntryWindow(number);
        return true;
    }
    case Command::New:
        // With Shift: a new address with the plain defaults, nothing taken
        // over from the last one saved.
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            newInEntryWindow(AddressWindow::Presets::None);
        else
            showInEntryWindow(-1);
        return true;
    // Does without the presets whether or not Shift is held.
    case Command::NewWithDefaults: newInEntryWindow(AddressWindow::Presets::None); return true;
    case Command::Dial:
        // The dialog is opened before the number is sent, so that there is something to receive
        // it. Without a highlighted address it just opens.
        sendToFrame(Command::OpenDialDialog);
        if (const std::int32_t number = listView_->highlightedNumber(); number > 0)
            sendToFrame(Command::HandOverAddress, number);
        return true;
    case Command::NewCategory: EditCategories(this); return true;
    case Command::Copy: {
        WaitCursor wait;
        if (const std::int32_t number = listView_->highlightedNumber(); number > 0)
            copyAddressToClipboard(this, number);
        return true;
    }
    case Command::Print:
    // The number is passed on unchecked, -1 included, which the opener takes as a new address.
    case Command::Envelope: OpenEnvelope(listView_->highlightedNumber()); return true;
    default: return TableWindow::handleCommand(command);
    }
}

void AddressListWindow::showInEntryWindow(std::int32_t number) {
    // The entry window opens or comes to the front, then shows the address
    // (-1: a new one) once it has asked about its own changes.
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return;
    // The command comes before the lookup because the window may not exist yet; if it does not
    // open, the cast gives null and the request is dropped.
    frame->sendCommand(Command::OpenAddressWindow);
    if (auto* entry = dynamic_cast<AddressWindow*>(frame->childWindow(ChildKind::Address)))
        entry->requestAddress(number);
}

void AddressListWindow::newInEntryWindow(AddressWindow::Presets presets) {
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return;
    frame->sendCommand(Command::OpenAddressWindow);
    if (auto* entry = dynamic_cast<AddressWindow*>(frame->childWindow(ChildKind::Address)))
        entry->requestNewAddress(presets);
}

void AddressListWindow::sortBy(int field) {
    WaitCursor wait;
    ApplyAddressSortOrder(addresses_, field, this);
    // The row on top belongs to the old order, so the list starts again; with a search text this
    // start also puts the hits into the new order.
    listView_->moveBy(TableView::First);
}

void AddressListWindow::chooseSortOrder() {
    AddressListSortDialog::run(addresses_, this);
    listView_->invalidateAll();
    listView_->moveBy(TableView::First);
    listView_->setHeaderCurrent(false);
}

// Jumps to the first address whose sort field is not below the typed prefix and makes it the top
// row. With a search text the target must also be a hit, because the grid steps through hits
// alone.
void AddressListWindow::goToLetter() {
    if (!goToField_->isModified())
        return;
    std::string text;
    // An emptied field or a text that Windows-1252 cannot hold leaves the list where it is.
    if (fromUiText(goToField_->text(), text) && !text.empty()) {
        // From the order's first entry: the first address whose sort field is
        // not below the prefix, whichever letter was typed or taken back.
        addresses_.MoveTo(DbfTable::MoveFirst);
        std::int32_t record = addresses_.Locate(AddressSortOrder(), addresses_.RecordNo(), text);
        // With a search text: the first hit from there on (else the last hit).
        if (const AddressSearch& search = listView_->search(); search.active() && search.positionOf(record) < 0) {
            const std::vector<std::int32_t>& hits = search.hitsInOrder();
            // place is an index into hits, negative if no hit follows: with three hits the last
            // one is then taken, at 3 - 1 = 2. Without hits the located record stays.
            const std::int32_t place = search.firstHitFrom(record);
            if (!hits.empty())
                record =
                    hits[static_cast<std::size_t>(place >= 0 ? place : static_cast<std::int32_t>(hits.size()) - 1)];
        }
        listView_->setTopRecord(record);
        listView_->setHeaderCurrent(true);
        // Rows count from 1, so this is the record just set as the top.
        listView_->setHighlightedRow(1);
        listView_->repaintRows();
    }
    // Typing sets the flag again, so one edit causes one jump.
    goToField_->setModified(false);
}

void AddressListWindow::searchChanged() {
    WaitCursor wait;
    // The new text must be in place before the grid is reset, since the reset looks for rows that
    // hold it.
    listView_->setSearchText(Win1252Text(*searchField_));
    listView_->invalidateAll();
    listView_->reset();
}

void AddressListWindow::createGoToField() {
    goToLabel_ = new QLabel(uiText("Gehe &zu:"), this);
    goToField_ = new QLineEdit(this);
    // A prefix of the sort field: each letter typed narrows the jump.
    LimitInput(*goToField_, GoToPrefixLimit);
    goToField_->setProperty(ControlIdProperty, GoToFieldId);
    goToLabel_->setBuddy(goToField_);
    // textEdited reports typing only, so a text set by code would cause no jump.
    connect(goToField_, &QLineEdit::textEdited, this, [this] { goToLetter(); });
}

void AddressListWindow::showAddress(std::int32_t number) {
    // number is the address's own number, while the grid wants the record's place in the table;
    // FindNummer leads from one to the other. An unknown number changes nothing.
    if (addresses_.FindNummer(number, false))
        listView_->showRecord(addresses_.RecordNo());
}

void AddressListWindow::focusSearchField() {
    searchField_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the next letter typed replaces it.
    searchField_->selectAll();
}

// Returning true keeps the key from the field, false lets the field handle it as usual.
bool AddressListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != searchField_ || event->type() != QEvent::KeyPress)
        return TableWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        // An empty field lets Escape go on to whoever wants it.
        if (searchField_->text().isEmpty())
            return false;
        searchField_->clear();
        return true;
    case Qt::Key_Down:
        listView_->setFocus(Qt::TabFocusReason);
        // A row highlighted earlier is kept; the first row is taken only when there is none.
        if (listView_->highlightedRow() < 1)
            listView_->highlightRow(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With an empty grid the key is used up and the focus stays in the field, so typing can go
        // on.
        if (listView_->rowsFilled() == 0)
            return true;
        listView_->setFocus(Qt::TabFocusReason);
        if (listView_->highlightedRow() < 1)
            listView_->highlightRow(1);
        // Goes the way of the Show command, which reads the highlighted row; that is why a row is
        // highlighted first.
        handleCommand(Command::Show);
        return true;
    default: return false;
    }
}

void AddressListWindow::deleteHighlighted() {
    const std::int32_t number = listView_->highlightedNumber();
    // No highlighted row: nothing to delete (and no entry window to compare with).
    if (number < 0)
        return;
    // An address open in the entry window is not deleted, because that window would go on editing
    // a record that is gone.
    if (number == entryWindowNumber()) {
        messageBox(this, "Adresse wird momentan bearbeitet!", "Warnung!", MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (!addresses_.FindNummer(number, false))
        return;
    // Reads the table's current record, so FindNummer must come first. The copy serves the
    // question and, after the delete, the undo step.
    const AddressRecord address = LoadAddress(addresses_);
    if (messageBox(this, DeleteQuestion(address), "Warnung!", MessageIcon::Stop, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    // Looked up again because the message box runs an event loop in which the table may have moved
    // to another record. The step is noted only after a successful delete, so undo is not offered
    // one that did not happen.
    if (addresses_.FindNummer(address.Nummer, false) && addresses_.Delete())
        LastAddressStep().NoteDelete(address);
    listView_->invalidateAll();
    listView_->repaintRows();
}

void AddressListWindow::textSearch() {
    if (!AddressListSearchDialog::markMatches(this, addresses_))
        return;
    // New marks change the check marks and, with "nur markierte" on, also which rows pass, so the
    // rows must be read again.
    listView_->invalidateAll();
    update();
}

} // namespace orvita

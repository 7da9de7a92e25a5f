// AddressWindow: what a new address takes over from the last saved one, and
// how the form shows it as proposed until the user touches it or saves.

#include "addresses/AddressListFilter.h"
#include "addresses/AddressWindow.h"
#include "addresses/CategoryComboBox.h"
#include "util/SettingsFile.h"
#include "widgets/UiText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace orvita {
namespace {

constexpr const char* AddressSection = "ADRESSVERWALTUNG";

// A soft yellow and italics: seen at a glance, readable, not an error.
const QString ProposedStyle = QStringLiteral("font-style: italic; background-color: #fff3b0;");
const QString ProposedRadioStyle = QStringLiteral("font-style: italic;");
constexpr const char* ProposedHint = "Vorschlag aus der zuletzt gespeicherten Adresse";

} // namespace

void AddressWindow::startNew() {
    // Holding Shift while starting a new address skips the values of the last saved one.
    newAddress(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? Presets::None : Presets::LastSaved);
}

// Fills category, salutation, partner kind and country, then marks what was taken over. With
// Presets::None these become "[ALLE]", empty, private and the country already in record_, and
// nothing is marked.
void AddressWindow::applyPresets(Presets presets) {
    const bool last = presets == Presets::LastSaved;
    const std::string category =
        last ? SettingsFile::ReadString(AddressSection, "KATEGORIE", AllCategoriesEntry, 40) : AllCategoriesEntry;
    // The remembered category may no longer be in the table. It is then added to the combo, so
    // that it can be selected all the same.
    if (!categoryCombo_->selectEntry(category)) {
        const QSignalBlocker quiet(categoryCombo_);
        categoryCombo_->addItem(uiText(category));
        categoryCombo_->selectEntry(category);
    }
    const std::string salutation = last ? SettingsFile::ReadString(AddressSection, "ANREDE", "", 40) : "";
    salutationList_->setCurrentText(uiText(salutation));
    // A missing "PRIVAT" key reads as Private, so only a stored Business selects the other button.
    const bool business =
        last && SettingsFile::ReadInt(AddressSection, "PRIVAT", AddressRecord::Private) == AddressRecord::Business;
    {
        const QSignalBlocker quiet(partnerButtons_);
        (business ? businessButton_ : privateButton_)->setChecked(true);
    }
    const std::string land = last ? SettingsFile::ReadString(AddressSection, "LAND", "", 30) : record_.Land;
    textField("LAND")->setText(uiText(land));

    // Only what differs from a plain new address was taken over.
    if (category != AllCategoriesEntry)
        markProposed(categoryCombo_);
    if (!salutation.empty())
        markProposed(salutationList_);
    if (business)
        markProposed(businessButton_);
    // A country equal to the one in EmptyAddress() is no proposal, as a plain new address would
    // show it too.
    if (last && !land.empty() && land != EmptyAddress().Land)
        markProposed(textField("LAND"));
}

void AddressWindow::markProposed(QWidget* control) {
    control->setStyleSheet(qobject_cast<QRadioButton*>(control) ? ProposedRadioStyle : ProposedStyle);
    control->setToolTip(uiText(ProposedHint));
    control->setAccessibleDescription(uiText(ProposedHint));
    // Each control is listed once, however often it is marked; clearProposal removes a single
    // entry and relies on that.
    if (std::find(proposed_.begin(), proposed_.end(), control) == proposed_.end())
        proposed_.push_back(control);
}

void AddressWindow::clearProposal(QWidget* control) {
    const auto it = std::find(proposed_.begin(), proposed_.end(), control);
    // A control that is not marked keeps its style and tooltip, so the signal handlers can call
    // this on every edit.
    if (it == proposed_.end())
        return;
    control->setStyleSheet(QString());
    control->setToolTip(QString());
    control->setAccessibleDescription(QString());
    proposed_.erase(it);
}

void AddressWindow::clearProposals() {
    // The loop ends because clearProposal finds the last entry and erases it on each pass.
    while (!proposed_.empty())
        clearProposal(proposed_.back());
}

// What the user does to a control takes it as the user's own.
void AddressWindow::watchProposals() {
    // activated and textEdited come from the user, not from setCurrentText or setText, so
    // applyPresets does not wipe out its own marks.
    connect(categoryCombo_, &QComboBox::activated, this, [this] { clearProposal(categoryCombo_); });
    connect(salutationList_, &QComboBox::activated, this, [this] { clearProposal(salutationList_); });
    if (QLineEdit* edit = salutationList_->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] { clearProposal(salutationList_); });
    // A click on either button settles the choice, and businessButton_ is the only one of the two
    // that is ever marked.
    connect(partnerButtons_, &QButtonGroup::idClicked, this, [this] { clearProposal(businessButton_); });
    connect(textField("LAND"), &QLineEdit::textEdited, this, [this] { clearProposal(textField("LAND")); });
}

} // namespace orvita

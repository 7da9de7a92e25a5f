/*
 * Moves entries between two list widgets on button clicks, and keeps name lists in the settings.
 * The widgets hold the picker's whole state: fill() loads both, clicks shift items across, and
 * chosenNames() reads the result in row order. ReadFieldList and WriteFieldList work apart from
 * the picker, with a count and numbered keys.
 */
#include "widgets/TwoListPicker.h"

#include "database/AddressFields.h"
#include "util/SettingsFile.h"
#include "widgets/UiText.h"

#include <QAbstractButton>
#include <QListWidget>

namespace orvita {
namespace {

// Moves the selected entry of from to the end of to; from then selects the
// entry at the same row.
void moveSelected(QListWidget& from, QListWidget& to) {
    const QList<QListWidgetItem*> selected = from.selectedItems();
    if (selected.isEmpty())
        return;
    const int row = from.row(selected.front());
    // takeItem gives up ownership and addItem hands it to the other list, so the same item moves.
    to.addItem(from.takeItem(row));
    // count() is already one lower: of rows 0 to 2, taking row 1 selects the former row 2, taking
    // row 2 clears the selection.
    if (row < from.count())
        from.setCurrentRow(row);
    else
        from.clearSelection();
}

} // namespace

TwoListPicker::TwoListPicker(QListWidget& offered, QListWidget& chosen, QAbstractButton& add, QAbstractButton& remove,
                             QObject* parent)
    : QObject(parent), offered_(offered), chosen_(chosen) {
    connect(&add, &QAbstractButton::clicked, this, &TwoListPicker::add);
    connect(&remove, &QAbstractButton::clicked, this, &TwoListPicker::remove);
}

void TwoListPicker::fill(const std::vector<std::string>& offered, const std::vector<std::string>& chosen) {
    offered_.clear();
    chosen_.clear();
    for (const std::string& name : offered)
        offered_.addItem(uiText(name));
    for (const std::string& name : chosen) {
        const QString text = uiText(name);
        chosen_.addItem(text);
        // Every offered duplicate of the text goes too; takeItem releases the item, so it must be
        // deleted here.
        for (QListWidgetItem* item : offered_.findItems(text, Qt::MatchExactly))
            delete offered_.takeItem(offered_.row(item));
    }
}

void TwoListPicker::add() { moveSelected(offered_, chosen_); }

void TwoListPicker::remove() { moveSelected(chosen_, offered_); }

std::vector<std::string> TwoListPicker::chosenNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < chosen_.count(); ++row) {
        std::string name;
        if (fromUiText(chosen_.item(row)->text(), name))
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> AddressFieldNamesOf(const std::vector<int>& numbers) {
    std::vector<std::string> names;
    // Numbers without a field are skipped, so the result can be shorter than numbers.
    for (int number : numbers)
        if (const AddressField* field = AddressFieldByNumber(number))
            names.emplace_back(field->name);
    return names;
}

std::vector<std::string> ReadFieldList(std::string_view section) {
    std::vector<std::string> names;
    const int count = SettingsFile::ReadInt(section, "FELDZAHL", 0);
    for (int n = 1; n <= count; ++n) {
        std::string name = SettingsFile::ReadIndexedString(section, "FELD", n, "", 40);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

void WriteFieldList(std::string_view section, const std::vector<std::string>& names) {
    // With 2 names stored after 5, numbers 3 to 5 remain, but the count keeps ReadFieldList from
    // reaching them.
    SettingsFile::WriteInt(section, "FELDZAHL", static_cast<std::int16_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        SettingsFile::WriteIndexedString(section, "FELD", static_cast<int>(i + 1), names[i]);
}

} // namespace orvita

/*
 * Offers the category names for selection, with "[ALLE]" in front. Each load() asks the source for
 * the table again and rebuilds the list, which loses the selection; a caller who wants to keep it
 * must remember the text and select it afterwards.
 */
#include "addresses/CategoryComboBox.h"

#include "addresses/AddressListFilter.h"
#include "database/Categories.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QCollator>

#include <algorithm>

namespace orvita {
CategoryComboBox::CategoryComboBox(QWidget* parent, CategorySource categories)
    : QComboBox(parent), categories_(std::move(categories)) {
    setProperty(ControlIdProperty, ControlId);
    setEditable(false);
    setMaxVisibleItems(10);
    load();
}

void CategoryComboBox::load() {
    // Listeners hear nothing of the rebuilding, nor of the return to "[ALLE]".
    const QSignalBlocker quiet(this);
    clear();
    addItem(uiText(AllCategoriesEntry));
    DbfTable* table = categories_ ? categories_() : nullptr;
    if (table) {
        QStringList names;
        for (const std::string& name : LoadCategoryNames(*table))
            names.append(uiText(name));
        // The list is kept sorted, in German collation.
        QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Names that differ only in case compare as equal and keep the order of the table.
        std::stable_sort(names.begin(), names.end(),
                         [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        addItems(names);
    }
    setCurrentIndex(0);
}

std::string CategoryComboBox::selectedEntry() const {
    std::string entry;
    // A text that cannot be converted to Windows-1252 also counts as "[ALLE]".
    if (currentIndex() < 0 || !fromUiText(currentText(), entry))
        return AllCategoriesEntry;
    return entry;
}

bool CategoryComboBox::selectEntry(const std::string& win1252) {
    const int index = findText(uiText(win1252), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

} // namespace orvita

#pragma once

// The grid of the address list: five columns (NAME1, NAME2, PLZ, ORT, TEL1),
// the rows the list's filter accepts, and the green check mark of a marked
// address in the marker column. While the search field holds a text the grid
// steps through the search's hits in the table's order instead of through
// the whole table, so a rare text costs no walk over the index.

#include "addresses/AddressListFilter.h"
#include "addresses/AddressSearch.h"
#include "widgets/TableView.h"

class QPixmap;

namespace orvita {

class AddressListView : public TableView {
    Q_OBJECT
public:
    static constexpr int ControlId = 69;

    AddressListView(QWidget* owner, DbfTable& addresses);

    AddressListFilter& filter() { return filter_; }
    const AddressListFilter& filter() const { return filter_; }
    QString emptyGridText() const override;

    // The typed text the rows must hold ("" for none); the caller then
    // shows the list from its first row.
    void setSearchText(const std::string& text) { search_.setText(table(), text); }
    const AddressSearch& search() const { return search_; }
    // After records were written: the search reads the table afresh.
    void forgetSearch();

protected:
    bool acceptRow() override;
    void drawRow(QPainter& painter, int y) override;
    RowReading readShownRow(int row) override;
    bool stepForward() override;
    bool stepBack() override;
    bool moveToFirst() override;
    bool moveToLast() override;

private:
    bool stepToHit(std::int32_t position);
    void followOrder();

    AddressListFilter filter_;
    AddressSearch search_;
};

// What the empty grid says: how to make the first address when the table
// has none, that nothing passes when a filter is on (Windows-1252).
inline constexpr const char* NoAddressesYetText =
    "Noch keine Adressen \x96 mit Strg+N oder \x84Neu\x93 die erste anlegen.";
inline constexpr const char* NoAddressPassesText = "Keine Adresse entspricht der Auswahl.";
// The grid's name for screen readers, and what they say for a marked row.
inline constexpr const char* AddressGridName = "Adressliste";
inline constexpr const char* MarkedRowText = "markiert";
// The empty grid while a search text is typed: the text follows.
inline constexpr const char* NoAddressHoldsText = "Keine Adresse enth\xE4lt ";

// "GREENHOOK", the mark of a marked address (16 x 15).
const QPixmap& GreenHookPicture();

} // namespace orvita

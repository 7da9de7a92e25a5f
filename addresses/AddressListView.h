#pragma once

// The grid of the address list: five columns (NAME1, NAME2, PLZ, ORT, TEL1),
// the rows the list's filter accepts, and the green check mark of a marked
// address in the marker column.

#include "addresses/AddressListFilter.h"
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

protected:
    bool acceptRow() override;
    void drawRow(QPainter& painter, int y) override;
    RowReading readShownRow(int row) override;

private:
    AddressListFilter filter_;
};

// What the empty grid says: how to make the first address when the table
// has none, that nothing passes when a filter is on (Windows-1252).
inline constexpr const char* NoAddressesYetText =
    "Noch keine Adressen \x96 mit Strg+N oder \x84Neu\x93 die erste anlegen.";
inline constexpr const char* NoAddressPassesText = "Keine Adresse entspricht der Auswahl.";
// The grid's name for screen readers, and what they say for a marked row.
inline constexpr const char* AddressGridName = "Adressliste";
inline constexpr const char* MarkedRowText = "markiert";

// "GREENHOOK", the mark of a marked address (16 x 15).
const QPixmap& GreenHookPicture();

} // namespace orvita

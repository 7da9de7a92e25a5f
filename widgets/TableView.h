#pragma once

// The program's grid: the records of one open table as rows of 20 pixels
// under a header line, read straight from the table in its current index
// order. Nothing is copied: every paint walks the table from topRecord, so
// the grid costs the same for ten records as for a hundred thousand.
//
// What a row shows and which records appear at all are the owner's:
// derive and override drawRow() (draw the table's current record at y) and
// acceptRow() (the default shows every record that is not deleted).
// Counting rules of moveBy() count accepted records only.
//
// The owner hears from the grid through noticePosted(notice), always queued
// (posted, never called directly): Open "open the highlighted record" on
// Enter and double click; Delete "delete the highlighted record" on Del;
// HighlightMayHaveChanged after every handled key except Up and Down, after
// releasing Up or Down, and after releasing the left mouse button. The
// hosting window turns Open into its show command.
//
// The grid's state is topRecord and highlightedRow; rowsFilled is what the
// last paint found. Scrolling and highlighting repaint at once (the rows
// only, the header stays), so the next key sees the rows that are shown.
//
// Screen readers read the grid as a table (TableViewAccessible.h): the rows
// on show under the column titles, the highlighted row as the current one,
// announced whenever another record is highlighted. What a row says comes
// from readShownRow(); the default reads the columns' fields of the row's record.

#include <QAbstractScrollArea>
#include <QStringList>

#include <array>
#include <cstdint>

namespace orvita {

class DbfTable;

class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int MaxColumns = 11;
    using ColumnValues = std::array<int, MaxColumns>;

    // Scroll codes of moveBy.
    static constexpr int First = -3;
    static constexpr int PageBack = -2;
    static constexpr int OneBack = -1;
    static constexpr int OneForward = 1;
    static constexpr int PageForward = 2;
    static constexpr int Last = 3;

    // What the grid posts to its owner.
    enum class Notice { Open, HighlightMayHaveChanged, Delete };

    // columnX[i - 1]: left edge of column i relative to originX;
    // columnX[columnCount]: right end of the last column. columnField[i - 1]:
    // the field shown in column i, whose name is its default title.
    TableView(QWidget* owner, int controlId, const QRect& geometry, int columnCount, const ColumnValues& columnX,
              const ColumnValues& columnField, DbfTable& table);

    DbfTable& table() const { return table_; }

    // Title of column n (1-based); ignored beyond the titles.
    void setColumnTitle(int n, const QString& text);
    // A new set of columns (a grid whose mode changes its columns); titles
    // beyond the old ones start empty. The next paint draws the header.
    void setColumns(int columnCount, const ColumnValues& columnX);
    // Titles whose "&" underlines the next letter (the mnemonic of a label
    // that gives the grid the focus); by default "&" is shown as it is.
    void setTitleMnemonics(bool on) { titleMnemonics_ = on; }
    const QStringList& columnTitles() const { return columnTitles_; }

    // Back to the first accepted record with the first row highlighted.
    void reset();

    virtual void moveBy(int code);
    // Record number of the highlighted row, -1 when there is none.
    virtual std::int32_t highlightedPosition();
    // Address number (CurrentNummer) of the highlighted row, or -1.
    std::int32_t highlightedNumber();
    // Flips the mark of the record with that number (number >= 0).
    void toggleMark(std::int32_t number);
    // Highlights row r (1-based); a row outside 1..rowsFilled clears it.
    void highlightRow(int r);
    // Brings the record at that position into sight and highlights it: the
    // row it has where it is on show, else it becomes the top row (as the
    // go-to field does). False, and nothing moves, where the grid's filter
    // does not accept the record.
    bool showRecord(std::int32_t record);

    std::int32_t topRecord() const { return topRecord_; }
    void setTopRecord(std::int32_t record) { topRecord_ = record; }
    int highlightedRow() const { return highlightedRow_; }
    void setHighlightedRow(int row) { highlightedRow_ = row; }
    int rowsFilled() const { return rowsFilled_; }
    int lastRowIndex() const { return lastRowIndex_; }
    bool headerCurrent() const { return headerCurrent_; }
    void setHeaderCurrent(bool current) { headerCurrent_ = current; }
    bool showMarkerColumn() const { return showMarkerColumn_; }
    int originX() const { return originX_; }
    int columnCount() const { return columnCount_; }
    const ColumnValues& columnX() const { return columnX_; }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    int controlId() const { return controlId_; }

    static constexpr int rowHeight = 20;
    static constexpr int headerHeight = rowHeight + 2;
    static constexpr int markerWidth = 20;
    int markerColumnWidth() const { return markerWidth_; }

    // What the grid says while it shows no row; empty says nothing.
    virtual QString emptyGridText() const { return {}; }

    // What row r (1-based, of the rows on show) says to a screen reader: the
    // text of each column, and what the marker column's pictures mean.
    struct RowReading {
        QStringList cells;
        QString marks;
    };
    // The rows on show, found as a paint would; the table keeps its position.
    int shownRowCount();
    // Empty for a row that is not on show; the table keeps its position.
    RowReading readRow(int row);

    // Invalidates rows and header: the next paint draws everything.
    void invalidateAll();
    // Repaints the rows now (or, while hidden, finds them without drawing).
    void repaintRows();

signals:
    void noticePosted(orvita::TableView::Notice notice);

protected:
    // A grid that draws its own pictures in the marker column may widen it.
    void setMarkerColumnWidth(int width);
    // For a fillRows of a derived grid: how many rows it found.
    void setRowsFilled(int rows) { rowsFilled_ = rows; }

    // Draws the rows from topRecord; with painter nullptr it only finds them.
    virtual void fillRows(QPainter* painter);
    // Draws the table's current record as the row whose top is y.
    virtual void drawRow(QPainter& painter, int y);
    virtual bool acceptRow();
    // readRow without keeping the position; by default the columns' fields
    // of the row's record, on which the table is left.
    virtual RowReading readShownRow(int row);
    // Steps to the next / previous record in the grid's order; false at the
    // end. The order is the table's current one; a grid that shows a chosen
    // list of records in an order of its own steps through that instead.
    virtual bool stepForward();
    virtual bool stepBack();
    // To the first / last record of that order; false when there is none.
    virtual bool moveToFirst();
    virtual bool moveToLast();

    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void post(Notice notice);
    void scrollBarAction(int action);
    void updateClientSize();
    // Row under y (1-based, may be 0 or beyond the rows).
    int rowAt(int y) const;
    QRect rowsRect() const;
    QRect highlightRect(int row) const;
    void drawHeader(QPainter& painter);
    // Steps back (direction -1) or forward (+1) until `rows` more accepted
    // records are passed, the table on the last; false when the table's
    // beginning or end comes first.
    bool passAccepted(int direction, int rows);
    // Puts topRecord where the scroll code takes it; false for no such code.
    bool scrollTop(int code);
    // Positions on the record of row r (1-based); false when it cannot be reached.
    bool goToRow(int row);
    // Tells screen readers what the rows say now, and the highlighted row
    // when it is another record or row than the last one told.
    void noteRowsForReaders(bool force = false);

    DbfTable& table_;
    int controlId_;
    int columnCount_;
    ColumnValues columnX_{};
    ColumnValues columnField_{};
    QStringList columnTitles_;
    bool showMarkerColumn_ = true;
    bool showHeader_ = true;
    int markerWidth_ = markerWidth;
    bool titleMnemonics_ = false;
    int originX_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int lastRowIndex_ = 0;
    int rowsFilled_ = 0;
    std::int32_t topRecord_ = 0;
    int highlightedRow_ = 0;
    int invertedRow_ = 0;
    bool headerCurrent_ = false;
    std::int32_t toldPosition_ = 0;
    int toldRow_ = 0;
};

} // namespace orvita

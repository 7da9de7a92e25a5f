#pragma once

// "FILTER2DLG" (Command::Query): the user puts together the criteria of a
// marking query (exchange/core/MarkingQuery.h) from the offered fields, an
// operator and a comparison value; "&Markieren" runs it over the address
// table with the progress window.

#include "exchange/core/MarkingQuery.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class FILTER2DLG;
}

namespace orvita {

class QueryDialog : public QDialog {
    Q_OBJECT
public:
    QueryDialog(DbfTable& addresses, QWidget* parent);
    ~QueryDialog() override;

    const std::vector<QueryCriterion>& criteria() const { return criteria_; }
    void insertCriterion();
    void removeCriterion();

    // Runs the dialog; on "&Markieren" the query. True when it ran.
    static bool run(QWidget* owner, DbfTable& addresses);

private:
    void fieldChosen();
    void criterionChosen();

    std::unique_ptr<Ui::FILTER2DLG> ui_;
    DbfTable& addresses_;
    std::vector<QueryCriterion> criteria_;
};

} // namespace orvita

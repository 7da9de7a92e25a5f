// The progress window of building an order: shown for a build over a table
// from the given size on, never for an order taken up again or a small table.

#include "widgets/SortProgress.h"
#include "engine/CreateTable.h"
#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "tests/support/TemporaryDirectory.h"
#include "widgets/ProgressBar.h"
#include "widgets/ProgressDialog.h"

#include <QApplication>
#include <QTest>

using namespace orvita;

class SortProgressTest : public QObject {
    Q_OBJECT
private slots:
    void shownWhileABuildRunsOverALargeTable();
};

void SortProgressTest::shownWhileABuildRunsOverALargeTable() {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "ADRESSEN";
    CreateTable(base, {"NAME1", "ORT"}, {"A40", "A40"});
    DbfTable table(base);
    QVERIFY(table.Open());
    for (int i = 0; i < 600; ++i) {
        table.ClearBuffer();
        table.SetFieldText(1, "Name " + std::to_string(i % 37));
        table.SetFieldText(2, "Ort " + std::to_string(i % 5));
        QVERIFY(table.Append());
    }
    {
        SortProgress progress(table, nullptr, 600);
        table.SetOrder(1, progress.callback());
        QVERIFY(progress.wasShown());
        QCOMPARE(progress.dialog()->message(), QStringLiteral("Tabelle wird sortiert!"));
        QCOMPARE(progress.dialog()->bar().done(), 600.0);
    }
    {
        SortProgress progress(table, nullptr, 601);
        table.SetOrder(2, progress.callback());
        QVERIFY(!progress.wasShown());
    }
    {
        // NAME1 is kept as built: taken up again, nothing to show.
        SortProgress progress(table, nullptr, 600);
        table.SetOrder(1, progress.callback());
        QVERIFY(!progress.wasShown());
        QVERIFY(table.ControllingIndex() && table.ControllingIndex()->AsBuilt());
    }
}

QTEST_MAIN(SortProgressTest)
#include "SortProgressTest.moc"

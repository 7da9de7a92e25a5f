// Feeds arbitrary bytes to the table reader as a ".DBF" file: construct the
// table, walk it both ways with the skipping moves and raw moves, read every
// field of every record in every form, run the searches, append one record and
// run the structural check. Whatever the file holds, nothing may crash, read
// or write outside a buffer, or run without end. Tables with the memo version
// byte get an empty memo file, so memo references all point outside it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

class QuietSink : public orvita::EngineErrorSink {
public:
    void ShowEngineMessage(const std::string&, const std::string&) override {}
};

// One directory for the whole run, gone when the fuzzer exits.
const std::string& workBase() {
    static const orvita::testing::TemporaryDirectory directory;
    static const std::string base = directory.path() + "T";
    return base;
}

void readEveryField(orvita::DbfTable& table) {
    for (int n = 0; n <= table.FieldCount() + 1; ++n) {
        (void)table.FieldText(n);
        (void)table.FieldDisplayText(n);
        (void)table.FieldLong(n);
        (void)table.FieldInteger(n);
        (void)table.FieldDate(n);
        (void)table.FieldDateText(n);
        if (table.FieldType(n) == "M")
            (void)table.ReadMemo(table.FieldMemoBlock(n));
    }
    (void)table.IsMarked();
    (void)table.CurrentNummer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietSink sink;
    orvita::SetEngineErrorSink(&sink);
    const std::string& base = workBase();
    orvita::testing::WriteBytes(base + ".DBF", reinterpret_cast<const char*>(data), size);
    orvita::testing::WriteBytes(base + ".DBT", "");

    (void)orvita::CheckTableFiles(base);
    orvita::DbfTable table(base);
    if (!table.Open())
        return 0;
    // A sound walk takes at most RecordCount steps each way.
    const long limit = static_cast<long>(table.RecordCount()) + 2;
    long steps = 0;
    for (bool ok = table.First(); ok && steps <= limit; ok = table.Next(), ++steps)
        readEveryField(table);
    if (steps > limit)
        std::abort();
    steps = 0;
    for (bool ok = table.Last(); ok && steps <= limit; ok = table.Prev(), ++steps)
        readEveryField(table);
    if (steps > limit)
        std::abort();
    for (std::int32_t n = 1; n <= table.RecordCount() && n <= 64; ++n)
        if (table.MoveTo(n) == 0)
            readEveryField(table);
    (void)table.Contains("a");
    (void)table.NextFreeNummer(1);
    (void)table.Locate(1, 1, "M");
    (void)table.KeyValue(table.FieldName(1) + "+\"x\"");
    table.ClearBuffer();
    table.SetFieldText(1, "neu");
    table.Append();
    table.Close();
    return 0;
}

// Feeds arbitrary bytes to the memo reader as a ".DBT" file beside a fixed
// table whose records point at blocks 1..6 and far outside the file: read
// every memo, its length, run the structural check, then write a short and a
// long memo over the first references. Whatever the memo file holds (no end
// marks, a next-free block of 0 or 4 billion, a partial last block), nothing
// may crash, read outside a buffer, or take memory without bound.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

class QuietSink : public orvita::EngineErrorSink {
public:
    void ShowEngineMessage(const std::string&, const std::string&) override {}
};

constexpr const char* References[] = {"1", "2", "3", "         4", "5", "6", "2147483647", "0", ""};

// NOTIZ M10 only: header 65 bytes, records of 11 bytes.
std::vector<char> tableImage() {
    std::vector<char> bytes(32, 0);
    bytes[0] = static_cast<char>(0x83);
    const std::size_t count = std::size(References);
    bytes[4] = static_cast<char>(count);
    bytes[8] = 65;
    bytes[10] = 11;
    std::vector<char> descriptor(32, 0);
    const std::string name = "NOTIZ";
    std::copy(name.begin(), name.end(), descriptor.begin());
    descriptor[11] = 'M';
    descriptor[16] = 10;
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    bytes.push_back(0x0D);
    for (const char* reference : References) {
        std::string record = std::string(" ") + reference;
        record.resize(11, ' ');
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.push_back(0x1A);
    return bytes;
}

// One directory for the whole run, gone when the fuzzer exits.
const std::string& workBase() {
    static const orvita::testing::TemporaryDirectory directory;
    static const std::string base = directory.path() + "M";
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietSink sink;
    static const std::vector<char> table = tableImage();
    orvita::SetEngineErrorSink(&sink);
    const std::string& base = workBase();
    orvita::testing::WriteBytes(base + ".DBF", table.data(), table.size());
    orvita::testing::WriteBytes(base + ".DBT", reinterpret_cast<const char*>(data), size);
    (void)orvita::CheckTableFiles(base);
    orvita::DbfTable t(base);
    if (!t.Open())
        std::abort(); // the table itself is sound
    for (bool ok = t.First(); ok; ok = t.Next()) {
        const std::int32_t block = t.FieldMemoBlock(1);
        const std::int32_t length = t.MemoLength(block);
        const std::string text = t.ReadMemo(block);
        if (length < 0 || text.size() > static_cast<std::size_t>(length) || text.size() > size)
            std::abort();
    }
    (void)t.Contains("x");
    if (t.GoToRecord(1)) {
        t.SetFieldMemo(1, t.WriteMemo(t.FieldMemoBlock(1), "kurz"));
        t.Update();
    }
    if (t.GoToRecord(2)) {
        t.SetFieldMemo(1, t.WriteMemo(t.FieldMemoBlock(1), std::string(1200, 'l')));
        t.Update();
        if (t.LastWriteStatus() == 0 && t.ReadMemo(t.FieldMemoBlock(1)) != std::string(1200, 'l'))
            std::abort(); // what was just written must read back
    }
    t.Close();
    return 0;
}

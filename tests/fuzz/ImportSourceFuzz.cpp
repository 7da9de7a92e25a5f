// Feeds arbitrary bytes to the reader of other programs' tables as an import
// source: the input's first byte says how much of its end is the memo file
// (written as .DBT and .FPT beside the table), the rest is the table. Open
// it, walk the live records and read every field (memos included): nothing
// may crash, read outside a buffer, or take memory without bound.

#include <cstdint>
#include <string>

#include "exchange/core/ImportSource.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

const std::string& workBase() {
    static const orvita::testing::TemporaryDirectory directory;
    static const std::string base = directory.path() + "Q";
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t memoSize = (size - 1) * data[0] / 256;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string& base = workBase();
    orvita::testing::WriteBytes(base + ".DBF", rest.substr(0, rest.size() - memoSize));
    orvita::testing::WriteBytes(base + ".DBT", rest.substr(rest.size() - memoSize));
    orvita::testing::WriteBytes(base + ".FPT", rest.substr(rest.size() - memoSize));
    std::string fault;
    std::unique_ptr<orvita::ImportSource> source = orvita::ImportSource::Open(base + ".DBF", fault);
    if (!source)
        return 0;
    std::size_t read = 0;
    for (bool live = source->First(); live; live = source->Next())
        for (int n = 1; n <= source->FieldCount(); ++n)
            read += orvita::SourceTextToWin1252(source->FieldText(n), source->Code()).size();
    return read == static_cast<std::size_t>(-1);
}

#include "exchange/core/AddressImport.h"

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "platform/Charset.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "util/Texts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace orvita {

namespace {
constexpr std::size_t TargetColumn = 30;
constexpr std::size_t NameLimit = 40;
constexpr std::int64_t Window = 65536;

bool EndsWithDbf(const std::string& path) {
    return path.size() >= 4 && UpperAscii(path.substr(path.size() - 4)) == ".DBF";
}
} // namespace

std::vector<ImportMapping> DefaultMappings(const DbfTable& addresses) {
    std::vector<ImportMapping> mappings;
    for (int n = 2; n <= 24 && n <= addresses.FieldCount(); ++n)
        mappings.push_back({"", addresses.FieldName(n).substr(0, NameLimit), 0, n});
    return mappings;
}

std::string MappingLine(const ImportMapping& mapping) {
    std::string line = mapping.targetName;
    if (line.size() < TargetColumn)
        line.append(TargetColumn - line.size(), ' ');
    return line + mapping.sourceName;
}

bool AssignSource(ImportMapping& mapping, const DbfTable& source, const std::string& sourceName) {
    const int field = source.FieldNumber(sourceName);
    if (field == 0)
        return false;
    mapping.sourceName = source.FieldName(field).substr(0, NameLimit);
    mapping.sourceField = field;
    return true;
}

std::unique_ptr<DbfTable> OpenImportSource(const std::string& path) {
    const std::string base = EndsWithDbf(path) ? path.substr(0, path.size() - 4) : path;
    // Nothing of a damaged source is taken over: what it holds is unsure.
    const std::vector<std::string> faults = CheckTableFiles(base);
    if (!faults.empty()) {
        ReportEngineMessage(faults.front() + "\r\nDie Tabelle wird nicht importiert.", WarningCaption);
        return nullptr;
    }
    auto source = std::make_unique<DbfTable>(base);
    if (!source->IsUsable())
        return nullptr;
    // Only read: CD-ROMs, write-protected sticks and others' shares serve too.
    if (!source->Open(FileAccess::ReadOnly)) {
        int error = 0;
        const int fd = OpenRegularFile(source->FileName(), O_RDONLY, error);
        if (fd >= 0)
            ::close(fd);
        ReportEngineMessage(path +
                                "\r\nDie Tabelle kann nicht ge\xF6"
                                "ffnet werden (" +
                                SystemErrorText(error != 0 ? error : EIO) + ").",
                            WarningCaption);
        return nullptr;
    }
    return source;
}

void FreeNumbers::LoadWindow() {
    used_.assign(static_cast<std::size_t>(Window), false);
    // Numbers handed out so far all lie below this window, so without a live
    // number at or above it in the last pass the window is free as it is.
    if (passed_ && highestAbove_ < low_)
        return;
    passed_ = true;
    highestAbove_ = 0;
    addresses_.ForEachLiveRecord([this] {
        const std::int64_t number = addresses_.FieldLong(1);
        if (number >= low_ && number < low_ + Window)
            used_[static_cast<std::size_t>(number - low_)] = true;
        else if (number >= low_ + Window)
            highestAbove_ = std::max(highestAbove_, number);
    });
}

std::int32_t FreeNumbers::Next() {
    for (;;) {
        if (used_.empty())
            LoadWindow();
        for (; next_ < low_ + Window && next_ <= INT32_MAX; ++next_)
            if (!used_[static_cast<std::size_t>(next_ - low_)]) {
                used_[static_cast<std::size_t>(next_ - low_)] = true;
                return static_cast<std::int32_t>(next_++);
            }
        if (next_ > INT32_MAX)
            return INT32_MAX;
        // Every number handed out so far lies below the next window, so the
        // walk sees the table as it is now.
        low_ += Window;
        used_.clear();
    }
}

ImportResult ImportAddresses(DbfTable& addresses, DbfTable& source, const std::vector<ImportMapping>& mappings,
                             bool toAnsi, PassProgress* progress) {
    ImportResult result;
    if (progress) {
        progress->Begin("Adressen werden importiert!", source.RecordCount());
        progress->Done(0);
    }
    const int nummer = addresses.FieldNumber("NUMMER");
    FreeNumbers numbers(addresses);
    std::int32_t at = 0;
    for (bool live = source.First(); live; live = source.Next()) {
        const std::int32_t number = numbers.Next();
        addresses.ClearBuffer();
        for (const ImportMapping& mapping : mappings) {
            if (mapping.sourceField < 1)
                continue;
            const std::string text = source.FieldText(mapping.sourceField);
            addresses.SetFieldString(mapping.targetField, toAnsi ? OemToAnsi(text) : text);
        }
        addresses.SetFieldLong(nummer, number);
        if (!addresses.Append()) {
            result.complete = false;
            result.error = addresses.LastWriteStatus();
            break;
        }
        ++result.appended;
        at = source.RecordNo();
        if (progress)
            progress->Done(at);
    }
    if (progress)
        progress->End();
    return result;
}

} // namespace orvita

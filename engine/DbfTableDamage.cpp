// A table whose files do not match each other: the header claims more
// records than the data file holds, or the memo file is missing or shorter
// than the references to it. Such a table opens with what can be read; the
// user is told once, and before the first write changes anything the files
// are copied aside as they were, so what a repair tool might still recover
// is never overwritten.

#include "engine/DbfTable.h"

#include "engine/EngineErrors.h"
#include "engine/FileCommit.h"
#include "engine/MemoScan.h"
#include "platform/FileSystem.h"
#include "util/NumberText.h"

#include <cerrno>

namespace orvita {

namespace {
constexpr std::int64_t BlockSize = static_cast<std::int64_t>(dbf::MemoBlockSize);
constexpr std::int64_t RecordsPerRead = 256;
} // namespace

std::string DbfTable::FindDamage() {
    if (headerRecordCount_ > static_cast<std::uint32_t>(recordCount_))
        return "Kopf nennt " + NumberText(headerRecordCount_) + " S\xE4tze, die Datei enth\xE4lt " +
               NumberText(recordCount_);
    if (!hasMemo_)
        return "";
    if (!memo_.IsOpen())
        return MemoFileName() + ": Memodatei fehlt";
    // Memo references past the memo file's end: the records are read in
    // runs, straight from the file, and only their memo fields looked at.
    const std::int64_t memoBytes = memo_.Bytes();
    std::vector<unsigned char> run(static_cast<std::size_t>(RecordsPerRead) * recordLength_);
    for (std::int32_t first = 1; first <= recordCount_; first += RecordsPerRead) {
        const std::int64_t count = std::min<std::int64_t>(RecordsPerRead, recordCount_ - first + 1);
        const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(first - 1) * recordLength_;
        const BufferedFile::Transfer t = dataFile_.ReadDirect(offset, run.data(), count * recordLength_);
        if (t.status != 0 || t.records < count * recordLength_)
            break;
        for (std::int64_t r = 0; r < count; ++r) {
            const unsigned char* record = run.data() + r * recordLength_;
            for (const DbfField& field : fields_) {
                if (field.type != dbf::TypeMemo)
                    continue;
                const std::int64_t block =
                    TextNumber(std::string(reinterpret_cast<const char*>(record + field.offset), field.length));
                if (block > 0 && block * BlockSize >= memoBytes)
                    return "Satz " + NumberText(first + r) + ", Feld " + field.name + ": Memoblock " +
                           NumberText(block) + " liegt au\337erhalb der Memodatei " + MemoFileName();
            }
        }
    }
    return "";
}

void DbfTable::NoteDamage() {
    if (damageNoted_)
        return;
    damageNoted_ = true;
    const std::string damage = FindDamage();
    if (damage.empty())
        return;
    damageCopies_.push_back({fileName_, DamagedCopyName(fileName_)});
    if (hasMemo_ && PathExists(MemoFileName()))
        damageCopies_.push_back({MemoFileName(), DamagedCopyName(MemoFileName())});
    std::string copies;
    for (const auto& [from, to] : damageCopies_)
        copies += "\r\n" + to;
    ReportEngineMessage(fileName_ +
                            "\r\nist besch\xE4"
                            "digt: " +
                            damage +
                            ".\r\nDie lesbaren S\xE4tze bleiben nutzbar. Vor der ersten \xC4nderung wird der "
                            "jetzige Stand gesichert unter:" +
                            copies,
                        WarningCaption);
}

bool DbfTable::KeepDamagedFiles() {
    while (!damageCopies_.empty()) {
        const auto& [from, to] = damageCopies_.front();
        if (const int status = CopyToNewFile(from, to); status != 0) {
            // Without the copy nothing is written: the damaged state may be
            // all that is left of the records a repair could recover.
            lastWriteStatus_ = status;
            ReportEngineMessage(to + "\r\nkonnte nicht angelegt werden; die Tabelle bleibt unver\xE4ndert.", "Fehler!");
            return false;
        }
        damageCopies_.erase(damageCopies_.begin());
    }
    return true;
}

} // namespace orvita

/*
 * Keeps a short list of dialled names and numbers, each held as one joined text, oldest first.
 * load() builds the list from the settings file, the other methods change it in memory only, and
 * nothing is stored until save() is called. Name comparisons ignore case for ASCII letters alone.
 */
#include "dialing/SpeedDialList.h"

#include "util/SettingsFile.h"

#include <algorithm>

namespace orvita {
namespace {

constexpr std::string_view Section = "KURZWAHL";
constexpr std::string_view Key = "FELD";
constexpr std::size_t EntryBuffer = 100;

// Only a-z: the umlauts of Windows-1252 compare as they are.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return foldAscii(a) == foldAscii(b); });
}

bool equalFolded(std::string_view a, std::string_view b) { return a.size() == b.size() && startsWithFolded(a, b); }

std::string entryText(std::string_view name, std::string_view number) {
    return std::string(name) + std::string(SpeedDialList::Separator) + std::string(number);
}

} // namespace

// "Meier     0123" gives "Meier" and "0123". With more than five blanks in a row, the extra ones
// stay at the start of the number.
std::optional<SpeedDialEntry> SplitSpeedDialEntry(std::string_view entry) {
    const std::size_t at = entry.find(SpeedDialList::Separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    return SpeedDialEntry{std::string(entry.substr(0, at)),
                          std::string(entry.substr(at + SpeedDialList::Separator.size()))};
}

SpeedDialList SpeedDialList::load() {
    // The list never holds more than ten; a larger count in a damaged file
    // would only cost a read of the file per entry.
    const int count = std::min<int>(SettingsFile::ReadInt(Section, Key, 0), static_cast<int>(MaxEntries));
    std::vector<std::string> entries;
    // A zero or negative count reads nothing and yields an empty list.
    for (int i = 0; i < count; ++i)
        entries.push_back(SettingsFile::ReadIndexedString(Section, Key, i, "", EntryBuffer));
    return SpeedDialList(std::move(entries));
}

void SpeedDialList::save() const {
    // Entries beyond the new count are not erased from the file; the count keeps load() from
    // reading them.
    SettingsFile::WriteInt(Section, Key, static_cast<std::int16_t>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        SettingsFile::WriteIndexedString(Section, Key, static_cast<int>(i), entries_[i]);
}

// Compares with the start of the joined text, so "Mei" is found in "Meier     0123".
bool SpeedDialList::contains(std::string_view name) const {
    if (name.empty())
        return true;
    return std::any_of(entries_.begin(), entries_.end(),
                       [name](const std::string& entry) { return startsWithFolded(entry, name); });
}

// Looks for an exact name first, so a changed number updates its entry in place without moving it.
// Only then does the looser prefix test decide: with "Meierhof" in the list, a new "Meier" is not
// added. An empty name skips the loop and ends at contains(), which returns true for it.
std::optional<std::size_t> SpeedDialList::remember(std::string_view name, std::string_view number) {
    for (std::size_t i = 0; !name.empty() && i < entries_.size(); ++i) {
        const auto entry = SplitSpeedDialEntry(entries_[i]);
        // Entries without a separator have no name to compare and are passed over here, though
        // contains() still sees them.
        if (!entry || !equalFolded(entry->name, name))
            continue;
        if (entry->number == number)
            return std::nullopt;
        entries_[i] = entryText(name, number);
        return i;
    }
    if (contains(name))
        return std::nullopt;
    // A loop rather than a single erase, because the constructor accepts a list of any length.
    // With ten entries the first goes, the new one is appended and index 9 is returned.
    while (entries_.size() >= MaxEntries)
        entries_.erase(entries_.begin());
    entries_.push_back(entryText(name, number));
    return entries_.size() - 1;
}

bool SpeedDialList::replace(std::size_t index, std::string_view name, std::string_view number) {
    if (index >= entries_.size())
        return false;
    entries_[index] = entryText(name, number);
    return true;
}

bool SpeedDialList::remove(std::size_t index) {
    if (index >= entries_.size())
        return false;
    // Later entries move down by one, so indexes a caller holds beyond this one are out of date.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace orvita

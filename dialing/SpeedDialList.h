#pragma once

// The speed-dial list of the dial dialog: the last ten dialled entries,
// each the name, five blanks and the number as they stood in the dialog's
// fields. Kept in section "KURZWAHL" ("FELD" the count, "FELD0".. the
// entries of at most 99 characters); read when the dialog opens and
// written when it closes. No Qt.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct SpeedDialEntry {
    std::string name;
    std::string number;
};

// Name and number of an entry, split at its first run of five blanks;
// none when it has no such run.
std::optional<SpeedDialEntry> SplitSpeedDialEntry(std::string_view entry);

class SpeedDialList {
public:
    static constexpr std::size_t MaxEntries = 10;
    static constexpr std::string_view Separator = "     ";

    SpeedDialList() = default;
    explicit SpeedDialList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    static SpeedDialList load();
    void save() const;

    const std::vector<std::string>& entries() const { return entries_; }

    // Whether an entry starts with the name, letters a-z compared without
    // regard to case. An empty name always counts as found.
    bool contains(std::string_view name) const;

    // After a dial: an entry of exactly this name (letters a-z without
    // regard to case) takes the new number; otherwise, unless
    // contains(name), name + Separator + number is appended, dropping the
    // oldest entries so that at most MaxEntries remain. The index of the
    // new or changed entry, or none when nothing changed.
    std::optional<std::size_t> remember(std::string_view name, std::string_view number);

    // The entry at index becomes name + Separator + number; false outside
    // the list.
    bool replace(std::size_t index, std::string_view name, std::string_view number);
    // Removes the entry at index; false outside the list.
    bool remove(std::size_t index);

private:
    std::vector<std::string> entries_;
};

} // namespace orvita

#pragma once

// The menu-group command text:
// "[CreateGroup(name)]" followed directly by one "[AddItem(path)]" per item,
// one text for the whole group. An argument holding ',', '(', ')', '[', ']'
// or a double quote is written inside double quotes, each double quote of
// it doubled, so it reads back as one argument; one holding a control
// character cannot be written at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvita::setup {

struct GroupCommand {
    std::string name;                   // "CreateGroup", "AddItem", ...
    std::vector<std::string> arguments; // without their quotes
    friend bool operator==(const GroupCommand&, const GroupCommand&) = default;
};

// Nothing when an argument cannot be written.
std::optional<std::string> BuildGroupCommandText(std::string_view group, const std::vector<std::string>& itemPaths);

// The commands of a text; nothing when it is not well formed.
std::optional<std::vector<GroupCommand>> ParseGroupCommandText(std::string_view text);

} // namespace orvita::setup

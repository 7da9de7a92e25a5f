/*
 * Writes and reads the bracketed menu-group commands. BuildGroupCommandText sends each argument
 * through argumentText for quoting and joins the commands without separators;
 * ParseGroupCommandText goes through a text once with a single index and undoes the quoting, so it
 * reads back the same names and arguments. Both give nothing, rather than part of a result, when
 * something does not fit.
 */
#include "setup/GroupCommands.h"

namespace orvita::setup {
namespace {

// Empty arguments and those with a blank at either end are quoted too, so that their bounds stay
// marked; blanks inside need no quotes.
bool needsQuotes(std::string_view argument) {
    return argument.find_first_of(",()[]\"") != std::string_view::npos || argument.empty() || argument.front() == ' ' ||
           argument.back() == ' ';
}

std::optional<std::string> argumentText(std::string_view argument) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
    // negative there and pass for control characters.
    for (const char c : argument)
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    if (!needsQuotes(argument))
        return std::string(argument);
    std::string text = "\"";
    for (const char c : argument)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

std::optional<std::string> command(std::string_view name, std::string_view argument) {
    const std::optional<std::string> text = argumentText(argument);
    if (!text)
        return std::nullopt;
    return "[" + std::string(name) + "(" + *text + ")]";
}

} // namespace

std::optional<std::string> BuildGroupCommandText(std::string_view group, const std::vector<std::string>& itemPaths) {
    std::optional<std::string> text = command("CreateGroup", group);
    if (!text)
        return std::nullopt;
    // One path that cannot be written gives up the whole text, so no group is described with an
    // item missing.
    for (const std::string& path : itemPaths) {
        const std::optional<std::string> item = command("AddItem", path);
        if (!item)
            return std::nullopt;
        *text += *item;
    }
    return text;
}

std::optional<std::vector<GroupCommand>> ParseGroupCommandText(std::string_view text) {
    std::vector<GroupCommand> commands;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    // Blanks are skipped only between commands. An empty or blank text gives an empty list, not
    // nullopt.
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        if (text[i++] != '[')
            return std::nullopt;
        GroupCommand c;
        // The name ends at '(' or ']', so a command without parentheses, such as [Name], is read
        // too and has no arguments.
        while (i < text.size() && text[i] != '(' && text[i] != ']')
            c.name += text[i++];
        if (c.name.empty() || i >= text.size())
            return std::nullopt;
        if (text[i] == '(') {
            ++i;
            // Each pass reads one argument and must then stand on ',' or ')'. "()" therefore gives
            // one empty argument, and "(a,)" gives "a" and an empty one.
            for (;;) {
                std::string argument;
                if (i < text.size() && text[i] == '"') {
                    // Up to the closing quote; two quotes stand for one.
                    for (++i;; ++i) {
                        if (i >= text.size())
                            return std::nullopt;
                        // A quote ends the argument only when no second quote follows. For "a""b"
                        // the pair is stepped over as one, and the argument is a"b.
                        if (text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"'))
                            break;
                        if (text[i] == '"')
                            ++i;
                        argument += text[i];
                    }
                    ++i;
                } else {
                    // Taken as it stands, blanks included; a quote that is not the first character
                    // has no special meaning here.
                    while (i < text.size() && text[i] != ',' && text[i] != ')')
                        argument += text[i++];
                }
                c.arguments.push_back(std::move(argument));
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == ')')
                    break;
                if (text[i] != ',')
                    return std::nullopt;
                ++i;
            }
            ++i;
        }
        if (i >= text.size() || text[i] != ']')
            return std::nullopt;
        ++i;
        commands.push_back(std::move(c));
    }
    return commands;
}

} // namespace orvita::setup

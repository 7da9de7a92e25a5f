#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvita {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

bool quotedByPair(std::string_view value) {
    // The length test keeps a value that is a single quote character from counting as its own
    // pair.
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// ---- the file as lines ----------------------------------------------------

struct Lines {
    std::vector<std::string> text; // without their line ends
    // Tells an empty file from one that is missing or could not be read; text is empty in all
    // these cases.
    bool existed = false;
};

Lines readLines(const std::string& path) {
    Lines lines;
    int error = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return lines; // missing, or a FIFO or device that would never end
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return lines; // unreadable: as if missing
        }
        if (got == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    lines.existed = true;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // A CR belongs to the line end only in front of an LF. On a last line without LF it stays
        // part of the text.
        if (!last && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.text.push_back(std::move(line));
        // After the last line this steps past the end and stops the loop. A closing '\n' adds no
        // empty line: "a\nb\n" gives "a" and "b".
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

// The name of a section header line, or nothing for other lines.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    // Without a ']' the name runs to the end of the line, and text after a ']' is ignored: "[Main]
    // x" gives "Main".
    return trimmed(line.substr(0, close == std::string_view::npos ? line.size() : close));
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<std::string_view> keyName(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    return key;
}

std::string valueOf(std::string_view line) {
    // Only the first '=' separates, so "k = a=b" yields "a=b". The result is a string of its own
    // because the lines it was cut from do not outlive the caller.
    std::string_view value = trimmed(line.substr(line.find('=') + 1));
    if (quotedByPair(value))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Where a section and one of its keys stand among the lines.
struct Place {
    std::optional<std::size_t> header; // the section's header line
    std::optional<std::size_t> key;    // the key's line
    std::size_t insertAt = 0;          // where a new key of this section goes
};

// Scans to the first matching section, then on to the next header. The scan does not stop at the
// key, because insertAt must pass the last key line. For "[A]", "x=1", "", "[B]" and section A,
// header is 0 and insertAt is 2, so a new key lands before the blank line.
Place locate(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Place place;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (name && sameName(*name, section))
            break;
    }
    if (i == lines.size())
        return place;
    place.header = i;
    place.insertAt = i + 1;
    for (++i; i < lines.size() && !sectionName(lines[i]); ++i) {
        const auto name = keyName(lines[i]);
        if (!name)
            continue;
        place.insertAt = i + 1;
        // The first copy of a key wins; later ones only move insertAt.
        if (!place.key && sameName(*name, key))
            place.key = i;
    }
    return place;
}

// ---- writing --------------------------------------------------------------

bool validNames(std::string_view section, std::string_view key) {
    const auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    const std::string_view s = trimmed(section);
    const std::string_view k = trimmed(key);
    // Each refused character would make the line read back differently: a ']' ends the section
    // name early, a '=' cuts the key short, and a leading ';' or '[' turns the key line into a
    // comment or a header.
    return !s.empty() && !k.empty() && !hasBreak(section) && !hasBreak(key) && s.find(']') == std::string_view::npos &&
           k.find('=') == std::string_view::npos && k.front() != ';' && k.front() != '[';
}

std::string encodedValue(std::string_view value) {
    std::string v;
    for (char c : value)
        if (c != '\r' && c != '\n')
            v += c;
    const bool blankAtEnd = !v.empty() && (isBlank(v.front()) || isBlank(v.back()));
    // A value that already has a pair gets a second one, since reading strips exactly one: 'a' in
    // single quotes is stored as "'a'" and comes back with its single quotes.
    if (blankAtEnd || quotedByPair(v))
        return '"' + v + '"';
    return v;
}

// Writes the content to a fresh file beside the target and renames it over.
bool replaceFile(const std::string& path, const std::string& content) {
    std::string target = path;
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given.
    if (::realpath(path.c_str(), resolved))
        target = resolved; // a linked settings file stays linked
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    if (!dir.empty() && !MakeDirectories(dir))
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return WriteFileAtomically(target, std::span<const std::uint8_t>(bytes, content.size()));
}

bool store(const std::string& path, const Lines& before, const std::vector<std::string>& after) {
    // The lines are compared without their ends, so a file that differs only in using LF is left
    // alone.
    if (before.existed && before.text == after)
        return true;
    return replaceFile(path, joinLines(after));
}

} // namespace

std::optional<std::string> ProfileFile::Read(std::string_view section, std::string_view key) const {
    const Lines lines = readLines(path_);
    const Place place = locate(lines.text, trimmed(section), trimmed(key));
    if (!place.key)
        return std::nullopt;
    return valueOf(lines.text[*place.key]);
}

bool ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) const {
    if (!validNames(section, key))
        return false;
    section = trimmed(section);
    key = trimmed(key);
    const Lines lines = readLines(path_);
    std::vector<std::string> text = lines.text;
    const Place place = locate(text, section, key);
    const std::string encoded = encodedValue(value);
    if (place.key) {
        std::string& line = text[*place.key];
        line = std::string(*keyName(line)) + "=" + encoded;
    } else if (place.header) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(place.insertAt), std::string(key) + "=" + encoded);
    } else {
        if (!text.empty() && !trimmed(text.back()).empty())
            text.emplace_back();
        text.push_back("[" + std::string(section) + "]");
        text.push_back(std::string(key) + "=" + encoded);
    }
    return store(path_, lines, text);
}

bool ProfileFile::Remove(std::string_view section, std::string_view key) const {
    const Lines lines = readLines(path_);
    std::vector<std::string> text = lines.text;
    section = trimmed(section);
    key = trimmed(key);
    // Every copy of the key goes, or the next one would show through.
    for (Place place = locate(text, section, key); place.key; place = locate(text, section, key))
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(*place.key));
    if (text == lines.text)
        return true;
    return store(path_, lines, text);
}

} // namespace orvita

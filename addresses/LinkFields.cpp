/*
 * Decides from a field's label whether it holds a mail or a web address, and turns the field's
 * text into a URL that can be opened. Labels are folded to plain lower case before the keyword
 * search. Both URL builders trim blanks, refuse text that does not fit, and only then convert to
 * UTF-8 and percent-encode, so the checks work on Windows-1252 bytes.
 */
#include "addresses/LinkFields.h"

#include "platform/Charset.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orvita {
namespace {

// Lower case ASCII, umlauts spelt out, letters and digits only.
std::string folded(const std::string& label) {
    // Characters that match neither branch are dropped, so "E-Mail:" becomes "email" and is found
    // by the search for "mail". 0xFC and 0xDC are the small and capital u umlaut in Windows-1252.
    std::string out;
    for (char c : label) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b))
            out += static_cast<char>(std::tolower(b));
        else if (b == 0xFC || b == 0xDC)
            out += "ue";
    }
    return out;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Percent-encodes every byte but the unreserved ones and those in keep.
std::string encoded(const std::string& utf8, const char* keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a character of several UTF-8 bytes gives several escapes: the u
    // umlaut, C3 BC, becomes "%C3%BC".
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || std::strchr("-._~", c) || (b < 0x80 && std::strchr(keep, c))) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

bool hasBlankOrControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F;
    });
}

// Only text is lowered, so prefix has to be passed in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

// Mail is tested first, so a label such as "Webmail" counts as mail although it also contains
// "web".
LinkKind LinkKindOfLabel(const std::string& label) {
    const std::string f = folded(label);
    if (contains(f, "mail"))
        return LinkKind::Mail;
    if (contains(f, "internet") || contains(f, "homepage") || contains(f, "www") || contains(f, "web") ||
        contains(f, "url"))
        return LinkKind::Web;
    return LinkKind::None;
}

std::optional<std::string> MailUrl(const std::string& text) {
    const std::string address = trimmed(text);
    const std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos ||
        hasBlankOrControl(address))
        return std::nullopt;
    const std::string domain = address.substr(at + 1);
    const std::size_t dot = domain.find('.');
    if (dot == std::string::npos || dot == 0 || domain.back() == '.')
        return std::nullopt;
    // "?" and "&" would start header fields of the link: encoded, they are
    // only characters of the address.
    return "mailto:" + encoded(Win1252ToUtf8(address), "@!$'*+=^`{|}");
}

std::optional<std::string> WebUrl(const std::string& text) {
    const std::string address = trimmed(text);
    if (address.empty() || hasBlankOrControl(address))
        return std::nullopt;
    std::string rest = address;
    std::string scheme = "https://";
    if (startsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (startsWithNoCase(address, "http://")) {
        // When one of the two positions is missing, find() gives npos, the largest value.
        // "javascript:x" has a colon and no dot and is refused, while "example.de:8080" has its
        // colon after the dot and passes as host and port.
        scheme = "http://";
        rest = address.substr(7);
    } else if (address.find("://") != std::string::npos || address.find(':') < address.find('.')) {
        // Another scheme ("file://", "javascript:") is not a web address.
        return std::nullopt;
    }
    if (rest.empty() || rest.front() == '/')
        return std::nullopt;
    // The percent sign is kept, so an address typed with escapes is not encoded a second time.
    return scheme + encoded(Win1252ToUtf8(rest), "/?#[]@!$&'()*+,;=:%");
}

} // namespace orvita

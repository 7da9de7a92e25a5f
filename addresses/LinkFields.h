#pragma once

// Free fields that hold an e-mail or a web address, and the links the entry
// form opens from them with the desktop's mail program or browser. Which
// field holds what its label says ("E-Mail:", "Internet:", "Homepage" ...).
// No widgets here; texts Windows-1252.

#include <optional>
#include <string>

namespace orvita {

enum class LinkKind { None, Mail, Web };

// What a field with this label holds.
LinkKind LinkKindOfLabel(const std::string& label);

// "mailto:" with the address, when the text is one address (a local part,
// "@", a domain with a dot; no blanks, no second "@"); UTF-8, percent-encoded
// where a URL needs it. nullopt otherwise.
std::optional<std::string> MailUrl(const std::string& text);

// The web address as a URL: "http://" or "https://" as typed, otherwise
// "https://" put in front; blanks and control characters refused, and any
// other scheme ("file:", "javascript:") too. nullopt when it is none.
std::optional<std::string> WebUrl(const std::string& text);

} // namespace orvita

#pragma once

// A zero-terminated text in a fixed-size byte field of a stored record.
//
// The field keeps all its bytes: those after the terminator hold whatever the
// field held before and are written back as they are, so loading and saving an
// unchanged record gives the same bytes. Setting a text writes its characters
// and one terminator and leaves the later bytes alone.
//
// The longest text is Size - 1 characters. Set refuses a longer text (and one
// holding a zero byte) and leaves the field unchanged: cutting a document path
// would link another file, and the dialogs bound their fields anyway, so the
// caller decides what to tell the user. A field read from a damaged file may
// hold no terminator at all; Text then stops at Size - 1 characters.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvita {

template <std::size_t Size> struct FixedText {
    static_assert(Size >= 1);
    static constexpr std::size_t MaxLength = Size - 1;

    std::array<char, Size> bytes{};

    std::string Text() const {
        const auto end = std::find(bytes.begin(), bytes.begin() + MaxLength, '\0');
        return std::string(bytes.begin(), end);
    }

    bool Set(std::string_view text) {
        if (text.size() > MaxLength || text.find('\0') != std::string_view::npos)
            return false;
        std::copy(text.begin(), text.end(), bytes.begin());
        bytes[text.size()] = '\0';
        return true;
    }

    bool Empty() const { return bytes[0] == '\0'; }

    friend bool operator==(const FixedText&, const FixedText&) = default;
};

} // namespace orvita

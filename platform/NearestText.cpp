#include "platform/NearestText.h"

#include "platform/Charset.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace orvita {

namespace {

std::unique_ptr<icu::Transliterator> made(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
}

// One transliterator of each kind per thread: ICU's are not safe to share.
const icu::Transliterator* toLatin() {
    thread_local const std::unique_ptr<icu::Transliterator> held = made("Any-Latin");
    return held.get();
}

const icu::Transliterator* toAscii() {
    thread_local const std::unique_ptr<icu::Transliterator> held = made("Latin-ASCII");
    return held.get();
}

bool holdable(UChar32 c, std::string& out) {
    unsigned char byte;
    if (c < 0 || !UnicodeToWin1252(static_cast<char32_t>(c), byte))
        return false;
    out += static_cast<char>(byte);
    return true;
}

// Hungarian's double acute is written as the diaeresis without it.
UChar32 withoutDoubleAcute(UChar32 c) {
    switch (c) {
    case 0x0150: return 0x00D6; // Ő
    case 0x0151: return 0x00F6; // ő
    case 0x0170: return 0x00DC; // Ű
    case 0x0171: return 0x00FC; // ű
    default: return c;
    }
}

// A character that Windows-1252 lacks, with as many of its marks as still fit; false when even its base does not.
bool withFewerMarks(UChar32 c, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    icu::UnicodeString decomposed;
    nfd->normalize(icu::UnicodeString(c), decomposed, status);
    if (U_FAILURE(status) || decomposed.length() == 0)
        return false;
    const UChar32 base = decomposed.char32At(0);
    std::vector<UChar32> marks;
    for (int32_t i = decomposed.moveIndex32(0, 1); i < decomposed.length(); i = decomposed.moveIndex32(i, 1))
        marks.push_back(decomposed.char32At(i));
    for (std::size_t keep = marks.size(); keep-- > 0;) {
        icu::UnicodeString candidate(base);
        for (std::size_t k = 0; k < keep; ++k)
            candidate.append(marks[k]);
        icu::UnicodeString composed;
        nfc->normalize(candidate, composed, status);
        if (U_SUCCESS(status) && composed.countChar32() == 1 && holdable(composed.char32At(0), out))
            return true;
        status = U_ZERO_ERROR;
    }
    return base != c && holdable(base, out);
}

// One character of a Latin text that Windows-1252 lacks.
void nearestLatin(UChar32 c, std::string& out) {
    c = withoutDoubleAcute(c);
    if (holdable(c, out) || withFewerMarks(c, out))
        return;
    if (const icu::Transliterator* ascii = toAscii()) {
        icu::UnicodeString text(c);
        ascii->transliterate(text);
        std::string piece;
        bool all = text.length() > 0 && text != icu::UnicodeString(c);
        for (int32_t i = 0; all && i < text.length(); i = text.moveIndex32(i, 1))
            all = holdable(text.char32At(i), piece) || withFewerMarks(text.char32At(i), piece);
        if (all) {
            out += piece;
            return;
        }
    }
    out += '?';
}

// A run of characters Windows-1252 lacks: to Latin as a whole (scripts
// transliterate by context), then each character that still does not fit.
std::string nearestRun(const icu::UnicodeString& run) {
    icu::UnicodeString latin = run;
    if (const icu::Transliterator* latinOf = toLatin())
        latinOf->transliterate(latin);
    UErrorCode status = U_ZERO_ERROR;
    if (const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status); U_SUCCESS(status)) {
        icu::UnicodeString composed;
        nfc->normalize(latin, composed, status);
        if (U_SUCCESS(status))
            latin = composed;
    }
    std::string out;
    for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
        const UChar32 c = latin.char32At(i);
        // A combining mark left over has nothing to sit on that could hold it.
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        nearestLatin(c, out);
    }
    return out;
}

std::string utf8Of(UChar32 c) {
    std::string out;
    icu::UnicodeString(c).toUTF8String(out);
    return out;
}

} // namespace

NearestText NearestWin1252(std::string_view utf8) {
    NearestText result;
    if (Utf8ToWin1252(utf8, result.text))
        return result;
    result.text.clear();
    // Broken bytes become U+FFFD here, so they count as characters without a Latin form.
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    if (const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status); U_SUCCESS(status)) {
        icu::UnicodeString composed;
        nfc->normalize(text, composed, status);
        if (U_SUCCESS(status))
            text = composed;
    }
    const auto note = [&result](UChar32 original, const std::string& became) {
        const std::string from = utf8Of(original);
        if (std::none_of(result.replaced.begin(), result.replaced.end(),
                         [&](const auto& entry) { return entry.first == from; }))
            result.replaced.emplace_back(from, became);
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (holdable(c, result.text)) {
            i = text.moveIndex32(i, 1);
            continue;
        }
        int32_t end = i;
        while (end < text.length()) {
            const UChar32 d = text.char32At(end);
            unsigned char byte;
            // Combining marks go with the run even after a letter Windows-1252 holds.
            if (UnicodeToWin1252(static_cast<char32_t>(d), byte) && u_charType(d) != U_NON_SPACING_MARK)
                break;
            end = text.moveIndex32(end, 1);
        }
        const icu::UnicodeString run = text.tempSubStringBetween(i, end);
        result.text += nearestRun(run);
        for (int32_t k = 0; k < run.length(); k = run.moveIndex32(k, 1))
            note(run.char32At(k), nearestRun(icu::UnicodeString(run.char32At(k))));
        i = end;
    }
    return result;
}

std::string ReplacementsText(const NearestText& nearest, std::size_t listed) {
    std::string out;
    for (std::size_t i = 0; i < nearest.replaced.size() && i < listed; ++i) {
        std::string original;
        // The original as the message can show it: itself where Windows-1252 cannot, as U+XXXX.
        const auto& [from, to] = nearest.replaced[i];
        std::string win;
        if (Utf8ToWin1252(from, win)) {
            original = win;
        } else {
            const icu::UnicodeString u = icu::UnicodeString::fromUTF8(from);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u.char32At(0)));
            original = code;
        }
        out += (out.empty() ? "" : ", ") + original + " durch " + (to.empty() ? std::string("nichts") : to);
    }
    if (nearest.replaced.size() > listed)
        out += ", \x85";
    return out;
}

} // namespace orvita

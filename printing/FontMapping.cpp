/*
 * Turns a stored LOGFONT into a QFont or into the font chooser's FontChoice, and writes a choice
 * back. ScreenFont and DeviceFont share fontWithoutSize for face, weight and style; they differ in
 * taking the height as points or as pixels. chooseFont runs the chooser on a converted copy and
 * touches the stored font only once the choice is confirmed.
 */
#include "printing/FontMapping.h"

#include "widgets/UiText.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace orvita {
namespace {

// The low nibble of lfPitchAndFamily is the pitch, the high one the family.
constexpr int FixedPitch = 1;
constexpr int FamilyRoman = 0x10;
constexpr int FamilySwiss = 0x20;
constexpr int FamilyModern = 0x30;
constexpr int FamilyScript = 0x40;
constexpr int FamilyDecorative = 0x50;

bool contains(std::string_view face, std::string_view part) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        // tolower is undefined for negative values, which 8-bit letters such as umlauts can have
        // as plain char, hence the unsigned char.
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    return lower(face).find(lower(part)) != std::string::npos;
}

QFont::StyleHint styleHintOf(std::string_view face, std::uint8_t pitchAndFamily) {
    // The name is asked before the stored pitch and family. "MS Sans Serif" contains "serif" but
    // is kept out of the serif faces by its "sans".
    for (std::string_view serif : {"times", "roman", "serif", "garamond", "georgia", "book"})
        if (contains(face, serif) && !contains(face, "sans"))
            return QFont::Serif;
    for (std::string_view fixed : {"courier", "mono", "console", "fixed", "terminal"})
        if (contains(face, fixed))
            return QFont::TypeWriter;
    // Fixed pitch outranks the family: 0x11 gives TypeWriter although its high nibble says Roman.
    if ((pitchAndFamily & 0x0F) == FixedPitch)
        return QFont::TypeWriter;
    switch (pitchAndFamily & 0xF0) {
    case FamilyRoman: return QFont::Serif;
    case FamilyModern: return QFont::TypeWriter;
    case FamilyScript: return QFont::Cursive;
    case FamilyDecorative: return QFont::Decorative;
    case FamilySwiss:
    default: return QFont::SansSerif;
    }
}

bool cutSuffix(std::string& face, std::string_view suffix) {
    // The face must be longer than the suffix, so a face named just " Fett" is not cut down to an
    // empty name.
    if (face.size() > suffix.size() && face.compare(face.size() - suffix.size(), suffix.size(), suffix) == 0) {
        face.erase(face.size() - suffix.size());
        return true;
    }
    return false;
}

QFont fontWithoutSize(const LOGFONT& font) {
    std::string face = font.lfFaceName;
    bool bold = false;
    bool italic = false;
    // Repeated until a pass cuts nothing, so the suffixes may come in either order: "Arial Fett
    // Kursiv" loses " Kursiv" in the first pass and " Fett" in the second.
    for (bool found = true; found;) {
        found = false;
        if (cutSuffix(face, " Fett"))
            found = bold = true;
        if (cutSuffix(face, " Kursiv"))
            found = italic = true;
    }
    QFont qfont;
    qfont.setFamily(uiText(face));
    qfont.setStyleHint(styleHintOf(face, font.lfPitchAndFamily));
    int weight = font.lfWeight <= 0 ? int(QFont::Normal) : std::clamp<int>(font.lfWeight, 1, 1000);
    // A bold name only raises the weight: 400 becomes 700, while 900 stays 900.
    if (bold)
        weight = std::max(weight, int(QFont::Bold));
    qfont.setWeight(static_cast<QFont::Weight>(weight));
    qfont.setItalic(font.lfItalic != 0 || italic);
    qfont.setUnderline(font.lfUnderline != 0);
    qfont.setStrikeOut(font.lfStrikeOut != 0);
    return qfont;
}

} // namespace

QFont ScreenFont(const LOGFONT& font) {
    QFont qfont = fontWithoutSize(font);
    qfont.setPointSize(font.lfHeight == 0 ? 10 : std::max(1, std::abs(int(font.lfHeight))));
    return qfont;
}

QFont DeviceFont(const LOGFONT& font) {
    QFont qfont = fontWithoutSize(font);
    // Expects a height already rescaled to the device. Qt wants a pixel size above 0, so a height
    // of 0 becomes 1 here, not the 10 points of ScreenFont.
    qfont.setPixelSize(std::max(1, std::abs(int(font.lfHeight))));
    return qfont;
}

FontChoice ToFontChoice(const LOGFONT& font) {
    FontChoice choice;
    choice.faceName = font.lfFaceName;
    choice.pointSize =
        std::clamp(font.lfHeight == 0 ? 10 : std::abs(int(font.lfHeight)), SmallestFontPoints, LargestFontPoints);
    // The chooser knows just bold or not, so a weight of 600 is shown as not bold and comes back
    // from TakeFontChoice as 400.
    choice.bold = font.lfWeight >= 700;
    choice.italic = font.lfItalic != 0;
    choice.underline = font.lfUnderline != 0;
    choice.strikeOut = font.lfStrikeOut != 0;
    return choice;
}

void TakeFontChoice(const FontChoice& choice, LOGFONT& font) {
    font.lfFaceName = choice.faceName.substr(0, lfFaceNameLimit);
    font.lfHeight = static_cast<std::int16_t>(std::clamp(choice.pointSize, SmallestFontPoints, LargestFontPoints));
    font.lfWeight = static_cast<std::int16_t>(choice.bold ? 700 : 400);
    font.lfItalic = choice.italic ? 1 : 0;
    font.lfUnderline = choice.underline ? 1 : 0;
    font.lfStrikeOut = choice.strikeOut ? 1 : 0;
}

bool chooseFont(void* owner, LOGFONT& font) {
    FontChoice choice = ToFontChoice(font);
    if (!CurrentUserInteraction().ChooseFont(choice, owner))
        return false;
    TakeFontChoice(choice, font);
    return true;
}

} // namespace orvita

#pragma once

// Stored fonts (the fourteen-key LOGFONT of the settings file) as Qt fonts:
// face, size, weight, italic, underline and strike-out. The height counts as
// points on the screen and, once fontToDevice has rescaled it, as device
// pixels on a printer. A face the system lacks falls back to a similar one:
// the face's family kind (serif for "Times New Roman", fixed pitch for
// "Courier", ...; else the stored pitch and family) guides the choice, and a
// name with " Fett" or " Kursiv" ("Arial Fett") is that face bold or italic.
// Weight 0 (never chosen) is the normal weight.

#include "platform/UserInteraction.h"
#include "util/SettingsFile.h"

#include <QFont>

namespace orvita {

QFont ScreenFont(const LOGFONT& font);
QFont DeviceFont(const LOGFONT& font);

// The font chooser's view of a stored font and back (the other fields are
// kept; the size is held to 5..40 points).
FontChoice ToFontChoice(const LOGFONT& font);
void TakeFontChoice(const FontChoice& choice, LOGFONT& font);

// The font chooser through the user-interaction seam, preselecting font; on
// true font holds the choice (a colour is not kept).
bool chooseFont(void* owner, LOGFONT& font);

inline constexpr int SmallestFontPoints = 5;
inline constexpr int LargestFontPoints = 40;

} // namespace orvita

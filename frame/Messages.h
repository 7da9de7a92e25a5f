#pragma once

// The program's message boxes. Every one is shown by messageBox, through
// the user-interaction seam (platform/UserInteraction.h); the others are its
// common cases. Texts are Windows-1252.

#include "platform/UserInteraction.h"
#include "widgets/UiText.h"

#include <string>

class QWidget;

namespace orvita {

inline constexpr const char* ProgramCaption = "ORVITA V2.0";
inline constexpr const char* NoticeCaption = "Nachricht!";
inline constexpr const char* ErrorCaption = "Fehler!";
// "Warnung!" is the engine's WarningCaption (engine/EngineErrors.h).

// The box as given; the button chosen.
MessageAnswer messageBox(QWidget* owner, const std::string& text, const std::string& caption, MessageIcon icon,
                         MessageButtons buttons);
// Caption "ORVITA V2.0", yes/no/cancel, question icon; the button chosen.
MessageAnswer askYesNoCancel(QWidget* owner, const std::string& text);
// Caption "ORVITA V2.0", yes/no, question icon; true for yes.
bool askYesNo(QWidget* owner, const std::string& text);
// Caption "Warnung!", stop icon, OK.
void warn(QWidget* owner, const std::string& text);
// warn with text and, when error (an errno value) is not 0, the reason in
// German on a line of its own: how every failed save is told.
void warnFailedSave(QWidget* owner, const std::string& text, int error);

// ShownPath, a path for a message text, lives with the other text
// crossings in widgets/UiText.h.

// Opens the manual at its index in the help window.
void showHelpIndex(QWidget* owner);
// Opens the manual at the page of a dialog, named by its resource name
// ("KATEGORIEDLG"); a name the manual has no page for opens the index.
void showHelpTopic(QWidget* owner, const std::string& topic);

} // namespace orvita

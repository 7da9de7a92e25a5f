#pragma once

// Opening the document linked to an appointment, for the window's right
// click and the dialogs' "Dokument &bearbeiten". Only an existing regular
// file is handed on, as a file to open with the program the desktop
// associates with it (through the user-interaction seam, never a command
// line); for anything else the user is told which file is missing, and
// when the desktop has no program for it, that too.

#include <string>

class QWidget;

namespace orvita {

// Where choosing a document starts: the directory of the linked document
// (path, empty for none) while it exists, else the home directory; the
// program's own directory holds no documents here. With a closing '/'.
std::string DocumentStartDirectory(const std::string& linkedPath);

// True when the document was handed on.
bool OpenLinkedDocument(QWidget* owner, const std::string& path);

} // namespace orvita

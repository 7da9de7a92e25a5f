#pragma once

// The program's compiled-in resources (help manual, pictures) live in the
// frame library; a static library's resources must be registered by hand.

#include <QIcon>

namespace orvita {
void InitResources();

// The program icon in every size the desktop theme has, so that windows and
// screens at any pixel density get a picture drawn for their size.
QIcon ProgramIcon();
} // namespace orvita

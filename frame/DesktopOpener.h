#pragma once

// Hands a document or URL to the desktop's program for it (xdg-open), and
// tells whether that worked. xdg-open ends at once with an error when the
// desktop has no program for the kind (exit 3 for a tel: URL nobody
// handles); with a program it either ends soon or goes on running in that
// program's place, which is success.

class QString;

namespace orvita {

bool OpenWithDesktop(const QString& target);

} // namespace orvita

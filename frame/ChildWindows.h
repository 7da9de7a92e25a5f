#pragma once

// The one place where the child window kinds join the frame: each kind's
// part adds its factory here (one line, see MdiChild.h), and the program
// calls this once for its frame. Tests register their own factories instead.

namespace orvita {

class MainFrame;

void RegisterChildWindows(MainFrame& frame);

} // namespace orvita

#pragma once

// The one place where the program's features join the frame: each feature
// folder offers one Register... function that adds its child windows and the
// commands it carries out (see frame/MdiChild.h and MainFrame::setCommandHandler).
// Tests that start the whole program call this too.

namespace orvita {

class MainFrame;

void RegisterFeatures(MainFrame& frame);

} // namespace orvita

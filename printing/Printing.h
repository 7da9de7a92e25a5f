#pragma once

// Everything printing brings to the frame: the printer object (made here,
// owned by the frame) and the commands that choose and set up the printer.

namespace orvita {

class MainFrame;

void RegisterPrinting(MainFrame& frame);

} // namespace orvita

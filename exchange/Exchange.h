#pragma once

// Everything the address exchange brings to the frame: Command::Query runs
// "FILTER2DLG", Command::ClearQuery removes every mark after asking, and the
// address windows reread their records afterwards.

namespace orvita {

class MainFrame;

void RegisterExchange(MainFrame& frame);

} // namespace orvita

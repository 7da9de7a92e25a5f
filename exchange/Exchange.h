#pragma once

// Everything the address exchange brings to the frame: Command::Query runs
// "FILTER2DLG" and Command::ClearQuery removes every mark after asking (the
// address windows reread their records afterwards); Command::MailMerge runs
// "SERIENBRIEFDLG"; Command::Import warns, then runs "IMPORTDLG"; the vCard
// export and import (VCardMenu.h).

namespace orvita {

class MainFrame;

void RegisterExchange(MainFrame& frame);

} // namespace orvita

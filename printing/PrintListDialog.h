#pragma once

// "PRINTLISTDLG" (Command::PrintAddressList): all addresses ("A&lle
// Adressen", chosen each time it opens) or only the marked ones.

class QWidget;

namespace orvita {

enum class ListChoice { Cancelled, All, Marked };

ListChoice AskListChoice(QWidget* owner);

} // namespace orvita

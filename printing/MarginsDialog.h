#pragma once

// "RAHMENDLG": the four margins of the list design in mm. The edits take
// digits only (at most 9); an empty edit counts as 0 and a number beyond
// what the design holds as the largest it holds. "&Ok" takes the four
// values, "&Abbrechen" leaves them.

#include <cstdint>

class QWidget;

namespace orvita {

namespace MarginsDialog {
bool run(QWidget* owner, std::int16_t& left, std::int16_t& top, std::int16_t& right, std::int16_t& bottom);
}

} // namespace orvita

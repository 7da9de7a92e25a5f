#pragma once

// "UMFORMATDLG": the size of the user's own envelope format in mm, digits
// only (at most 5; an empty edit counts as 0, a number beyond 32767 as
// 32767). "&Ok" takes both values, "&Abbrechen" leaves them.

#include <cstdint>

class QWidget;

namespace orvita {

namespace EnvelopeFormatDialog {
bool run(QWidget* owner, std::int16_t& width, std::int16_t& height);
}

} // namespace orvita

#pragma once

// "UMFIELDDLG": the address fields of the envelope's recipient block, in
// block order. "Moegliche Felder:" offers the address fields but PRIVAT and
// INFO; "&Ok" writes the chosen ones to "UMSCHLAGFELDER" at once.

class QWidget;

namespace orvita {

namespace EnvelopeFieldsDialog {
bool run(QWidget* owner);
}

} // namespace orvita

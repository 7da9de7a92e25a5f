#pragma once

// The context menu of a telephone field in the entry form: the line edit's
// own entries, then "Diese Nummer &wählen", which hands the number as the
// field shows it (saved or not) to the dial dialog.

#include <functional>

class QLineEdit;

namespace orvita {

void AddDialAction(QLineEdit& field, std::function<void()> dial);

} // namespace orvita

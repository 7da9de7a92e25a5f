#pragma once

// The context menu of a telephone field in the entry form: the line edit's
// own entries, then "Diese Nummer &wählen", which hands the number as the
// field shows it (saved or not) to the dial dialog.

#include <QString>

#include <functional>

class QLineEdit;

namespace orvita {

void AddDialAction(QLineEdit& field, std::function<void()> dial);

// The same for a free field: an entry that opens what the field holds
// (text() gives its caption, empty for none: the label decides at each
// opening whether the field holds an e-mail or a web address).
void AddLinkAction(QLineEdit& field, std::function<QString()> text, std::function<void()> open);

} // namespace orvita

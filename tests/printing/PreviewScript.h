#pragma once

// For dialog scripts of the printing commands: the print preview that comes
// before every printout on the program's printer, answered with "Drucken".

#include "widgets/ControlId.h"

#include <QDialog>
#include <QPushButton>

namespace orvita::testing {

// True when the dialog is the preview; then "Drucken" has been pressed.
inline bool PrintFromPreview(QDialog& dialog) {
    if (dialog.objectName() != QStringLiteral("DRUCKVORSCHAU"))
        return false;
    findControl<QPushButton>(dialog, 1)->click();
    return true;
}

} // namespace orvita::testing

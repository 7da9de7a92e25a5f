/*
 * Runs a modal dialog through the installed script, or through exec() when none is set.
 */
#include "frame/DialogRunner.h"

#include <QDialog>

namespace orvita {
namespace {
DialogScript& script() {
    static DialogScript installed;
    return installed;
}
} // namespace

int RunDialog(QDialog& dialog) {
    if (script())
        return script()(dialog);
    return dialog.exec();
}

// Guards may nest: each restores the script it found, so they must end in reverse order.
ScopedDialogScript::ScopedDialogScript(DialogScript next) : previous_(std::move(script())) {
    script() = std::move(next);
}

ScopedDialogScript::~ScopedDialogScript() { script() = std::move(previous_); }

} // namespace orvita

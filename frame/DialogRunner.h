#pragma once

// How the program runs its own modal dialogs (the .ui dialogs): every one
// goes through RunDialog, which normally calls exec(). Tests put a script in
// its place that finds the controls by their controlId, fills them and
// accepts or rejects; so no test waits on a real modal loop.

#include <functional>

class QDialog;

namespace orvita {

using DialogScript = std::function<int(QDialog&)>;

// QDialog::Accepted or QDialog::Rejected.
int RunDialog(QDialog& dialog);

// Replaces exec() for the guard's lifetime.
class ScopedDialogScript {
public:
    explicit ScopedDialogScript(DialogScript script);
    ~ScopedDialogScript();
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;

private:
    DialogScript previous_;
};

} // namespace orvita

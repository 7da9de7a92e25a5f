#pragma once

// How a pass over the address table tells its progress. The program shows the
// progress window "PERCENTDLG" (exchange/ProgressWindow.h); orvita-cli and the
// tests pass nullptr or a recorder. Begin comes only when the pass really
// runs, so a pass with nothing to do shows no window at all.

#include <string>

namespace orvita {

class PassProgress {
public:
    virtual ~PassProgress() = default;
    // message: Windows-1252.
    virtual void Begin(const std::string& message, double total) = 0;
    virtual void Done(double done) = 0;
    virtual void End() = 0;
};

} // namespace orvita

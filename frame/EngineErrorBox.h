#pragma once

// The engine's error sink as message boxes: text and caption as the engine
// gives them, OK button only, through the user-interaction seam.

#include "engine/EngineErrors.h"

namespace orvita {

class EngineErrorBox : public EngineErrorSink {
public:
    void ShowEngineMessage(const std::string& text, const std::string& caption) override;
};

} // namespace orvita

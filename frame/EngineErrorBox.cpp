#include "frame/EngineErrorBox.h"

#include "frame/Messages.h"

namespace orvita {

void EngineErrorBox::ShowEngineMessage(const std::string& text, const std::string& caption) {
    messageBox(nullptr, text, caption, MessageIcon::None, MessageButtons::Ok);
}

} // namespace orvita

#include "frame/EngineErrorBox.h"

#include "platform/UserInteraction.h"

namespace orvita {

void EngineErrorBox::ShowEngineMessage(const std::string& text, const std::string& caption) {
    ShowMessage(text, caption, MessageIcon::None, MessageButtons::Ok);
}

} // namespace orvita

#include "frame/EngineErrorBox.h"

#include "frame/Messages.h"
#include "platform/Charset.h"

namespace orvita {

void EngineErrorBox::ShowEngineMessage(const std::string& text, const std::string& caption) {
    // Engine messages name files by the file system's bytes within Windows-1252
    // text; the box takes Windows-1252 throughout.
    messageBox(nullptr, ShownPath(MixedTextToUtf8(text)), caption, MessageIcon::None, MessageButtons::Ok);
}

} // namespace orvita

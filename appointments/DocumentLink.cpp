#include "appointments/DocumentLink.h"

#include "frame/Messages.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>

namespace orvita {

bool openLinkedDocument(QWidget* owner, const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        messageBox(owner, "Das Dokument \"" + shownPath(path) + "\" ist nicht vorhanden!", ProgramCaption,
                   MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    userInteraction().openDocument(path);
    return true;
}

} // namespace orvita

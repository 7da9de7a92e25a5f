/*
 * Asks the file system with stat at the moment of use, both for the directory where choosing
 * starts and for the document about to be opened. No state is kept between calls; when opening
 * fails, the user gets a message over the owner window and the caller gets false.
 */
#include "appointments/DocumentLink.h"

#include "frame/Messages.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>

namespace orvita {

std::string DocumentStartDirectory(const std::string& linkedPath) {
    const std::size_t slash = linkedPath.rfind('/');
    if (slash != std::string::npos) {
        // The slash stays in the substring: "/a/b.odt" gives "/a/", and "/b.odt" gives "/" rather
        // than an empty string.
        const std::string directory = linkedPath.substr(0, slash + 1);
        struct stat st {};
        if (::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return directory;
    }
    return UserHomeDirectory();
}

bool OpenLinkedDocument(QWidget* owner, const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes, while a directory fails
    // S_ISREG.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        messageBox(owner, "Das Dokument \"" + ShownPath(path) + "\" ist nicht vorhanden!", ProgramCaption,
                   MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    // Without a program for the document the desktop does nothing at all.
    if (!CurrentUserInteraction().OpenDocument(path)) {
        messageBox(owner,
                   "Das Dokument \"" + ShownPath(path) +
                       "\" kann nicht ge\xF6"
                       "ffnet werden: Es ist kein Programm eingerichtet, das Dokumente "
                       "\xF6"
                       "ffnet (xdg-open).",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    return true;
}

} // namespace orvita

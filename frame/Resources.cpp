/*
 * Registers the compiled-in resources and builds the program icon from them.
 */
#include "frame/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initOrvitaResources() { Q_INIT_RESOURCE(orvita); }

namespace orvita {

void InitResources() {
    // The static's initializer runs once, so later calls do nothing.
    static const bool done = (initOrvitaResources(), true);
    (void)done;
}

QIcon ProgramIcon() {
    // The icon paths below resolve only once the resources are registered.
    InitResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1/orvita.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace orvita

#include "frame/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initOrvitaResources() { Q_INIT_RESOURCE(orvita); }

namespace orvita {

void InitResources() {
    static const bool done = (initOrvitaResources(), true);
    (void)done;
}

} // namespace orvita

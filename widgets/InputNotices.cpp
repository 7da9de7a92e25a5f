/*
 * Makes the shared sender on first use and keeps it.
 */
#include "widgets/InputNotices.h"

namespace orvita {

InputNotices& InputNotices::Instance() {
    static InputNotices notices;
    return notices;
}

} // namespace orvita

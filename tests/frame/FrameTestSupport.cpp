#include "tests/frame/FrameTestSupport.h"

namespace orvita::testing {

TestChildren::TestChildren(MainFrame& frame) {
    for (int k = 0; k < ChildKindCount; ++k) {
        const auto kind = static_cast<ChildKind>(k);
        frame.setChildFactory(kind, [this, kind] {
            auto* child = new TestChild(kind);
            made[static_cast<int>(kind)] = child;
            ++createdCount[static_cast<int>(kind)];
            return child;
        });
    }
}

} // namespace orvita::testing

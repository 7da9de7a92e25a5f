/*
 * Starts a main frame for a test: test factories first, then the caller's windows, which replace
 * them, then size, showing and set-up. Set-up comes last because it can already open windows. The
 * factories note what they made in TestChildren, from which child() and created() answer; without
 * test children they give null and 0. The factories hold a pointer to that object, so it must
 * exist for as long as windows are opened.
 */
#include "tests/frame/FrameTestSupport.h"

namespace orvita::testing {

TestChildren::TestChildren(MainFrame& frame) {
    for (int k = 0; k < ChildKindCount; ++k) {
        const auto kind = static_cast<ChildKind>(k);
        frame.setChildFactory(kind, [this, kind] {
            auto* child = new TestChild(kind);
            // Just a note, not ownership: it is not reset when the window is destroyed.
            made[static_cast<int>(kind)] = child;
            ++createdCount[static_cast<int>(kind)];
            return child;
        });
    }
}

namespace {
std::unique_ptr<TestEnvironment> environmentWithDatabase() {
    auto environment = std::make_unique<TestEnvironment>();
    environment->createDatabase();
    return environment;
}
} // namespace

// The environment is declared before env and frame, so its tables exist before the frame is made.
StartedFrame::StartedFrame(const FrameOptions& options)
    : ownEnvironment_(environmentWithDatabase()), env(*ownEnvironment_) {
    start(options);
}

StartedFrame::StartedFrame(TestEnvironment& environment, const FrameOptions& options) : env(environment) {
    start(options);
}

void StartedFrame::start(const FrameOptions& options) {
    if (options.testChildren)
        children_ = std::make_unique<TestChildren>(frame);
    if (options.registerWindows)
        options.registerWindows(frame);
    if (options.size.isValid())
        frame.resize(options.size);
    if (options.show)
        frame.show();
    frame.setUp();
}

TestChild* StartedFrame::child(ChildKind kind) const {
    return children_ ? children_->made[static_cast<int>(kind)] : nullptr;
}

int StartedFrame::created(ChildKind kind) const {
    return children_ ? children_->createdCount[static_cast<int>(kind)] : 0;
}

} // namespace orvita::testing

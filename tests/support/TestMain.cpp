#include <gtest/gtest.h>

#include "foundation/AppHome.h"
#include "foundation/Date.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "support/TestHome.h"

#include <memory>

namespace {

// Every test starts on a frozen clock with an empty loop, so no test sleeps
// and none sees another's timers. The wall clock goes back to the system's
// after each test that fixed it.
class LoopReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        auto& loop = foundation::RunLoop::main();
        loop.setVirtualClock(true);
        loop.reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        foundation::RunLoop::main().reset();
        foundation::WallClock::useSystem();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own home folder (Documents, Library, Caches), removed at
    // the end; set before anything reads the user-defaults store.
    auto home = std::make_unique<testsupport::TemporaryFolder>();
    foundation::AppHome::setRoot(home->string());
    if (!foundation::AppHome::resourceRoot()) {
        foundation::AppHome::setResourceRoot((testsupport::sourceRoot() / "resources").string());
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoopReset);
    const int result = RUN_ALL_TESTS();
    // Nothing may write into the folder once it is gone.
    foundation::UserDefaults::standard().setUnavailable(true);
    home.reset();
    return result;
}

#include <gtest/gtest.h>

#include "foundation/RunLoop.h"

namespace {

// Every test starts on a frozen clock with an empty loop, so no test sleeps
// and none sees another's timers.
class LoopReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        auto& loop = foundation::RunLoop::main();
        loop.setVirtualClock(true);
        loop.reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { foundation::RunLoop::main().reset(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoopReset);
    return RUN_ALL_TESTS();
}

// Linked into every test program: after each test, the running scene and
// every autoreleased object are released, as the end of a frame would, so
// one test's objects never leak into the next (or into the leak report).
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/Director.h"

namespace {

class ReleaseBetweenTests : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        eng::Director::instance().reset();
        eng::ReleasePool::instance().drain();
    }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ReleaseBetweenTests);
    return true;
}();

}  // namespace

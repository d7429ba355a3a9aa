// Broken engine rules: in the sanitizer build the call stops the program
// with its message; elsewhere the message is logged the first time and the
// call changes nothing.
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Assert.h"
#include "engine/scene/Sprite.h"
#include "LoggedLines.h"
#include "test_core_support.h"

using namespace eng;

namespace {

struct RuleCase {
    const char* name;
    const char* message;  // part of the logged line
    // Breaks the rule once on a fresh tree under `root`, then checks that nothing changed.
    std::function<void(Node* root)> breakIt;
};

const RuleCase kCases[] = {
    {"AddChildThatHasAParent", "addChild: the child already has a parent",
     [](Node* root) {
         Node* first = Node::create();
         Node* second = Node::create();
         root->addChild(first);
         root->addChild(second);
         Node* child = Node::create();
         // The order and tag differ from those of the second call, so a refused call that had
         // stored 5 or 9 before stopping would show.
         first->addChild(child, 3, 7);
         second->addChild(child, 5, 9);
         EXPECT_EQ(child->getParent(), first);
         EXPECT_EQ(child->getLocalZOrder(), 3);
         EXPECT_EQ(child->getTag(), 7);
         EXPECT_TRUE(second->getChildren().empty());
     }},
    {"AddChildToItself", "addChild: a node cannot be its own child",
     [](Node* root) {
         Node* n = Node::create();
         root->addChild(n);
         // n already has a parent, so this call breaks two rules. The expected message requires
         // the self check to come before the parent check.
         n->addChild(n);
         EXPECT_TRUE(n->getChildren().empty());
         EXPECT_EQ(n->getParent(), root);
     }},
    {"RunActionOfNothing", "runAction: no action",
     [](Node* root) {
         Node* n = Node::create();
         root->addChild(n);
         EXPECT_EQ(n->runAction(nullptr), nullptr);
         EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
     }},
    {"ReorderAStranger", "reorderChild: the node is not a child of this one",
     [](Node* root) {
         Node* parent = Node::create();
         Node* other = Node::create();
         root->addChild(parent);
         root->addChild(other);
         Node* child = Node::create();
         other->addChild(child, 2);
         // The child stays with other at order 2; a 40 here would mean the order was written
         // before the parent was compared.
         parent->reorderChild(child, 40);
         EXPECT_EQ(child->getLocalZOrder(), 2);
         EXPECT_EQ(child->getParent(), other);
     }},
};

class BrokenRuleTest : public coretest::StageTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(BrokenRuleTest, StopsTheSanitizerBuildOrIsLoggedOnceAndChangesNothing) {
    const RuleCase& c = GetParam();
    // Not a template, so both branches must compile in every build, though only one runs.
    if constexpr (kBrokenRulesAreFatal) {
        // In this style the child process starts the test program afresh and runs this test again,
        // set-up included, so scene is valid there too.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The text is matched as a regular expression, so a new message with brackets or dots
        // would need escaping.
        EXPECT_DEATH(c.breakIt(scene), std::string("Broken rule: ") + c.message);
    } else {
        Trace::instance().startCapture();
        c.breakIt(scene);
        c.breakIt(scene);  // the same call site again: no second line
        const std::vector<std::string> lines = testsupport::logLines(Trace::instance().takeCaptured());
        // Capture ends before the first ASSERT, which would otherwise return early and leave it
        // running for later tests.
        Trace::instance().stopCapture();
        // lines[0] is read below, so an empty log has to end the test here.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("Broken rule: ") + c.message), std::string::npos) << lines[0];
        // Ties the table to rules checked in Node.cpp; a case whose rule lives in another source
        // file would fail here.
        EXPECT_NE(lines[0].find("Node.cpp:"), std::string::npos) << lines[0];
    }
}

// The case name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Node, BrokenRuleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(BrokenRule, AHoldingRuleSaysNothing) {
    // A plain TEST without the StageTest fixture, so it quiets the log and drains the pool itself.
    setLogToStderr(false);
    Trace::instance().startCapture();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 1);
    parent->reorderChild(child, 4);
    EXPECT_EQ(child->getLocalZOrder(), 4);
    // Removing the child clears its parent, which is why the next addChild breaks no rule.
    parent->removeChild(child, true);
    parent->addChild(child, 2);  // free again: a new home is fine
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_TRUE(testsupport::logLines(Trace::instance().takeCaptured()).empty());
    Trace::instance().stopCapture();
    // Drained last, after the final use of both nodes, since the pool may be what keeps them
    // alive.
    ReleasePool::instance().drain();
}

}  // namespace

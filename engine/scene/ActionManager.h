#pragma once
// Runs actions on nodes, once per frame after the scheduler tick. Paused
// targets (nodes not on stage) keep their actions waiting. An action started
// during the step gets its first step in the next frame. Anything may happen
// inside a step (an action's call-back can stop actions, remove or release
// nodes, replace the scene); removals then take effect at once and the
// bookkeeping is swept when the step is over.
#include <cstddef>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);  // retains the action
    void removeAction(Action* action);                           // calls its stop()
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActions(Node* target) const;
    void removeAllActions();  // every action of every node (director reset)
    size_t totalRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng

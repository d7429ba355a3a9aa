#pragma once
// Runs actions on nodes, once per frame after the scheduler tick.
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

#include "engine/scene/ActionManager.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

struct TargetActions {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null slots are removed ones awaiting the sweep
    size_t live = 0;
    bool paused = false;
    // Actions from this index on were added during the running step and
    // wait for the next frame.
    size_t firstFresh = SIZE_MAX;
};

}  // namespace

// Targets keep the order in which they first ran an action. While a step is
// running, anything may happen (an action's call-back may stop actions,
// remove or destroy nodes, replace the scene), so removals during the step
// only empty the slot; slots and empty targets are swept afterwards.
struct ActionManager::Impl {
    std::vector<TargetActions*> order;
    std::unordered_map<Node*, TargetActions*> byTarget;
    int stepping = 0;
    bool dirty = false;
    std::vector<TargetActions*> withFresh;  // entries that got actions during the step

    TargetActions* find(Node* t) const {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes the action out of its slot, stops it and drops the manager's reference.
    void removeAt(TargetActions* e, size_t i) {
        Action* a = e->actions[i];
        if (!a) return;
        e->actions[i] = nullptr;
        --e->live;
        dirty = true;
        a->stop();
        a->release();
        // Slots and empty targets are swept at the end of the next step.
    }

    void sweep() {
        size_t w = 0;
        for (TargetActions* e : order) {
            if (e->live == 0) {
                byTarget.erase(e->target);
                delete e;
                continue;
            }
            size_t k = 0;
            for (Action* a : e->actions)
                if (a) e->actions[k++] = a;
            e->actions.resize(k);
            order[w++] = e;
        }
        order.resize(w);
        dirty = false;
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    TargetActions* e = impl_->find(target);
    if (!e) {
        e = new TargetActions;
        e->target = target;
        e->paused = paused;
        impl_->byTarget.emplace(target, e);
        impl_->order.push_back(e);
    } else if (e->live == 0) {
        e->paused = paused;
    }
    for (Action* a : e->actions)
        if (a == action) return;  // already running on this node
    action->retain();
    if (impl_->stepping && e->firstFresh == SIZE_MAX) {
        e->firstFresh = e->actions.size();
        impl_->withFresh.push_back(e);
    }
    e->actions.push_back(action);
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* t = action->target();
    TargetActions* e = t ? impl_->find(t) : nullptr;
    if (e) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] == action) {
                impl_->removeAt(e, i);
                return;
            }
        }
        return;
    }
    // Stopped or finished actions no longer know their target: search them all.
    for (TargetActions* x : impl_->order)
        for (size_t i = 0; i < x->actions.size(); ++i)
            if (x->actions[i] == action) {
                impl_->removeAt(x, i);
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    TargetActions* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->tag() == tag) {
            impl_->removeAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* e = impl_->find(target);
    if (!e) return;
    // stop() may reach back in here; removeAt only empties slots.
    for (size_t i = 0; i < e->actions.size(); ++i) impl_->removeAt(e, i);
}

void ActionManager::removeAllActions() {
    for (size_t t = 0; t < impl_->order.size(); ++t) {
        TargetActions* e = impl_->order[t];
        for (size_t i = 0; i < e->actions.size(); ++i) impl_->removeAt(e, i);
    }
    if (!impl_->stepping) impl_->sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    TargetActions* e = impl_->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->tag() == tag) return a;
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(Node* target) const {
    TargetActions* e = impl_->find(target);
    return e ? e->live : 0;
}

size_t ActionManager::totalRunningActions() const {
    size_t n = 0;
    for (const TargetActions* e : impl_->order) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* e = impl_->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    Impl& im = *impl_;
    ++im.stepping;
    // Actions started during this step (on any node) get their first step in
    // the next frame, whichever node they run on.
    const size_t targets = im.order.size();
    for (size_t t = 0; t < targets; ++t) {
        TargetActions* e = im.order[t];
        if (e->paused || e->live == 0) continue;
        // Keep the node alive while its actions run: a call-back may drop
        // the last reference to it.
        Node* node = e->target;
        node->retain();
        for (size_t i = 0; i < e->actions.size() && i < e->firstFresh; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions[i] == a && a->isDone()) im.removeAt(e, i);
            a->release();
            if (e->paused) break;  // taken off stage by a call-back
        }
        node->release();
    }
    --im.stepping;
    if (!im.stepping) {
        for (TargetActions* e : im.withFresh) e->firstFresh = SIZE_MAX;  // entries are freed only by the sweep
        im.withFresh.clear();
        if (im.dirty) im.sweep();
    }
}

}  // namespace eng

/*
 * Walks the scenes with an explicit stack and lets each sprite and label retry what it lacked.
 * Fonts and sounds are told first, so labels render again only after the font change is known. The
 * stack holds plain pointers and retains no node.
 */
#include "engine/scene/ArrivedFiles.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

namespace eng {

int takeUpArrivedFiles(Node* root) {
    Label::fontFilesChanged();
    Audio::instance().filesArrived();
    int changed = 0;
    Director& d = Director::instance();
    std::vector<Node*> todo;
    if (root) {
        todo.push_back(root);
    } else {
        // The running scene, the one waiting for the next frame, and the
        // scenes a transition holds (not children of it).
        for (Scene* s : {d.getRunningScene(), d.getNextScene()}) {
            if (!s) continue;
            todo.push_back(s);
            if (TransitionScene* t = s->asTransition()) {
                if (t->getInScene()) todo.push_back(t->getInScene());
                if (t->getOutScene()) todo.push_back(t->getOutScene());
            }
        }
    }
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        if (auto* sprite = dynamic_cast<Sprite*>(n)) {
            if (sprite->takeUpArrivedPicture()) ++changed;
        } else if (auto* label = dynamic_cast<Label*>(n)) {
            if (label->renderAgainIfIncomplete()) ++changed;
        }
        // Children of sprites and labels are walked too, since any node can carry more of them.
        for (Node* c : n->getChildren()) todo.push_back(c);
    }
    // One full frame covers all the changes; with none, drawing is left to the usual frame
    // comparison.
    if (changed > 0) {
        d.requestFullFrame();
        log("Files arrived: %d pictures and texts made again", changed);
    }
    return changed;
}

}  // namespace eng

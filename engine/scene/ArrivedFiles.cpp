#include "engine/scene/ArrivedFiles.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Sound.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {

int takeUpArrivedFiles(Node* root) {
    Label::fontFilesChanged();
    Audio::instance().filesArrived();
    int changed = 0;
    Director& d = Director::instance();
    std::vector<Node*> todo;
    if (Node* top = root ? root : d.getRunningScene()) todo.push_back(top);
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        if (auto* sprite = dynamic_cast<Sprite*>(n)) {
            if (sprite->takeUpArrivedPicture()) ++changed;
        } else if (auto* label = dynamic_cast<Label*>(n)) {
            if (label->renderAgainIfIncomplete()) ++changed;
        }
        for (Node* c : n->getChildren()) todo.push_back(c);
    }
    if (changed > 0) {
        d.requestFullFrame();
        log("Files arrived: %d pictures and texts made again", changed);
    }
    return changed;
}

}  // namespace eng

#include "common/Flights.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace eng;

void Flights::send(Node* layer, const Vec2& from, const std::vector<Picture>& pictures, float growTime, int tag,
                   std::function<void()> landed) {
    if (!layer) return;
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& p = pictures[k];
        Sprite* s = Sprite::create(p.file);
        s->setPosition(from);
        s->setScale(0);
        layer->addChild(s, 0, tag);
        // Only the last one carries the landing, so a send lands once.
        std::function<void()> onArrival = k + 1 == pictures.size() ? std::move(landed) : nullptr;
        // The action manager keeps the flight alive through its own step, so
        // it may leave its parent here, even when the landing has already
        // taken it out (the parent is then gone and there is nothing to do).
        s->runAction(Sequence::create(
            Spawn::create(MoveTo::create(kMoveTime, p.target), ScaleTo::create(growTime, 1.0f)), Hide::create(),
            CallFuncN::create([onArrival = std::move(onArrival)](Node* flight) {
                if (onArrival) onArrival();
                flight->removeFromParent();
            })));
    }
}

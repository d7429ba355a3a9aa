#include "engine/core/Ref.h"

namespace eng {

void Ref::release() {
    if (refs_ == 0) return;  // defensive: never double-free
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may autorelease more objects (destructors creating temporaries);
    // keep going until the pool is empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace eng

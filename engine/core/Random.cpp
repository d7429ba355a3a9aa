#include "engine/core/Random.h"

namespace eng {

// PCG32 (XSH RR): small state, good statistical quality, fully reproducible.
Random& Random::instance() {
    static Random r;
    return r;
}

void Random::seed(uint64_t s) {
    state_ = 0;
    inc_ = (s << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ s;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace eng

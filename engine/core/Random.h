#pragma once
// The game's random source: uniform 32-bit values, seedable, one instance.
#include <cstdint>

namespace eng {

class Random {
public:
    static Random& instance();
    void seed(uint64_t s);
    uint32_t next();                 // uniform in [0, 2^32 - 1]
    double fraction() { return next() / 4294967295.0; }  // [0, 1]
    // Uniform float in [-1, 1], used for particle variances.
    float minusOneToOne() { return static_cast<float>(fraction() * 2.0 - 1.0); }

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

inline uint32_t random32() { return Random::instance().next(); }

}  // namespace eng

#pragma once
// A look-ahead peak limiter for the mixed output stream (interleaved signed
// 16-bit frames). It applies a fixed make-up gain, then pulls the gain down
// ahead of every peak so that no sample, and no peak between two samples (the
// stream upsampled eight times, finer than a true-peak meter), goes over the
// ceiling; the gain recovers smoothly afterwards. The stream is delayed by the
// look-ahead (76 frames, 1.7 ms at 44.1 kHz).
// Stereo channels share one gain, so the image does not move.
//
// Not thread-safe: one instance belongs to one stream (the audio thread).
#include <cstdint>
#include <vector>

namespace eng {

class OutputLimiter {
public:
    // `ceiling` and `makeUp` are linear gains (ceiling 0.84 is about -1.5 dBFS).
    OutputLimiter(int channels, int sampleRate, float ceiling, float makeUp);

    // Limits `frames` frames in place.
    void process(int16_t* samples, int frames);

    int channels() const { return channels_; }
    float ceiling() const { return ceiling_; }
    float makeUp() const { return makeUp_; }
    // The look-ahead in frames (the stream's delay).
    int lookAhead() const { return lookAhead_; }
    // The lowest gain applied since the last call (1: nothing was limited).
    float takeLowestGain();

private:
    float requiredGain(int newest) const;

    int channels_;
    float ceiling_, makeUp_;
    int lookAhead_;
    float releasePerFrame_;
    // Rings of the last frames: input samples (scaled to -1..1 with make-up),
    // the gain each needs, the released gain each got.
    std::vector<float> input_;
    std::vector<float> needed_;
    std::vector<float> released_;
    int pos_ = 0;
    float lastReleased_ = 1.0f;
    double averageSum_;
    float lowest_ = 1.0f;
};

}  // namespace eng

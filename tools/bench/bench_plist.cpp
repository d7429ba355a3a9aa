// Property-list reading: how the time to read a dictionary grows with its
// number of keys. A linear reader takes about twice as long for twice the
// keys; a quadratic one four times as long.
//   build/tools/bench/bench_plist [keys]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Plist.h"

namespace {

std::string dictionaryOf(int keys) {
    std::string text = "<plist><dict>";
    for (int i = 0; i < keys; ++i) text += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    return text + "</dict></plist>";
}

// Best of three reads, in milliseconds.
double readMs(const std::string& text) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        eng::PlistValue v = eng::parsePlist(text);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (v.size() == 0) std::printf("  (read nothing)\n");
        if (ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    const double one = readMs(dictionaryOf(n)), two = readMs(dictionaryOf(2 * n));
    std::printf("dictionary of %d keys: %.1f ms; of %d keys: %.1f ms; ratio %.2f (linear ~2, quadratic ~4)\n", n, one,
                2 * n, two, two / one);
    return 0;
}

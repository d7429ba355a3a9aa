#include "engine/core/Log.h"

int main() {
    eng::log("Dazzle Duo");
    return 0;
}

#include "bridge/Host.h"

#include <mutex>

namespace bridge {

namespace {
std::mutex& hostMutex() {
    static std::mutex mu;
    return mu;
}
std::shared_ptr<Host>& current() {
    static std::shared_ptr<Host> h;
    return h;
}
}  // namespace

std::shared_ptr<Host> host() {
    std::lock_guard lock(hostMutex());
    if (!current()) current() = makeDefaultHost();
    return current();
}

void setHost(std::shared_ptr<Host> h) {
    std::shared_ptr<Host> old;
    {
        std::lock_guard lock(hostMutex());
        old = std::move(current());
        current() = std::move(h);
    }
    // The old host goes when its last call returns (here, if none is in
    // flight), outside the lock: its destructor may call back into the bridge.
}

}  // namespace bridge

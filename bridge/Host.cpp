/*
 * Holds the single Host in use behind a mutex.
 */
#include "bridge/Host.h"

#include <mutex>

namespace bridge {

namespace {
std::mutex& hostMutex() {
    static std::mutex mu;
    return mu;
}
std::unique_ptr<Host>& current() {
    static std::unique_ptr<Host> h;
    return h;
}
}  // namespace

Host& host() {
    std::lock_guard lock(hostMutex());
    if (!current()) current() = makeDefaultHost();
    return *current();
}

// Destroys the previous host, so references taken from host() earlier become invalid; after a
// null, host() builds the default again.
void setHost(std::unique_ptr<Host> h) {
    std::lock_guard lock(hostMutex());
    current() = std::move(h);
}

}  // namespace bridge

/*
 * Works out how many bytes the process can still take by subtracting what it holds from its soft
 * address-space and data limits; the smaller remainder counts. SIZE_MAX stands for "no limit", and
 * also for usage that could not be read, so roomFor then lets the request through. Nothing is
 * cached: each call asks the system again.
 */
#include "engine/platform/Memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace eng {

namespace {

// The address space and the data (private writable memory) the process
// holds now, from /proc/self/statm; false where there is no such file.
bool memoryHeld(size_t& addressSpace, size_t& data) {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[256];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    unsigned long long size = 0, resident = 0, shared = 0, code = 0, library = 0, dataPages = 0;
    if (std::sscanf(text, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &code, &library, &dataPages) != 6)
        return false;
    // statm counts pages, not bytes: 1000 pages of 4096 bytes are 4096000 bytes.
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    addressSpace = static_cast<size_t>(size) * page;
    data = static_cast<size_t>(dataPages) * page;
    return true;
}

size_t limitOf(int resource) {
    struct rlimit r {};
    if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(r.rlim_cur);
}

}  // namespace

size_t memoryLeft() {
    const size_t addressLimit = limitOf(RLIMIT_AS);
    const size_t dataLimit = limitOf(RLIMIT_DATA);
    if (addressLimit == SIZE_MAX && dataLimit == SIZE_MAX) return SIZE_MAX;
    size_t addressSpace = 0, data = 0;
    if (!memoryHeld(addressSpace, data)) return SIZE_MAX;
    // Usage at or over the limit gives 0; a plain unsigned subtraction would wrap to a huge
    // remainder.
    const size_t addressLeft = addressLimit == SIZE_MAX ? SIZE_MAX : addressLimit > addressSpace ? addressLimit - addressSpace : 0;
    const size_t dataLeft = dataLimit == SIZE_MAX ? SIZE_MAX : dataLimit > data ? dataLimit - data : 0;
    return addressLeft < dataLeft ? addressLeft : dataLeft;
}

bool roomFor(size_t bytes, std::string& why) {
    const size_t left = memoryLeft();
    // The first comparison keeps the subtraction from wrapping. With 100 MiB left, 36 MiB fits and
    // one byte more does not.
    if (left == SIZE_MAX || (left > kMemoryReserve && left - kMemoryReserve >= bytes)) return true;
    why = "not enough memory: " + std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB wanted, " +
          std::to_string(left >> 20) + " MiB left of what the process may take";
    return false;
}

}  // namespace eng

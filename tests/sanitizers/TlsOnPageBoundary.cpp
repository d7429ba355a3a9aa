// The leak check at exit must survive a dynamic TLS block that starts 16 bytes
// into a page (where the sanitizer runtime, left to itself, reads the heap
// chunk's header in front of it as glibc's TLS header and its exit scan dies),
// and must still report a real leak.
//
//   tls_on_page_boundary MODULE [leak]
// Exits 0 when the block was placed on the trap; 3 when it could not be placed.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void* volatile g_lost = nullptr;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    auto address = reinterpret_cast<long* (*)()>(dlsym(module, "tls_slot_address"));
    if (!address) return 2;
    // The TLS block and these small allocations share the allocator's smallest
    // size class, handed out in address order: take chunks until the next one
    // starts on a page, so the block's payload sits 16 bytes past the boundary.
    // They are kept in a list (reachable, not leaks).
    struct Chunk { Chunk* next; };
    static Chunk* kept = nullptr;
    for (int i = 0; i < 100000; ++i) {
        auto* c = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
        c->next = kept;
        kept = c;
        if ((reinterpret_cast<std::uintptr_t>(c) & 4095) == 4096 - 16) break;
    }
    auto offset = reinterpret_cast<std::uintptr_t>(address()) & 4095;
    std::fprintf(stderr, "TLS block at page offset %zu\n", static_cast<size_t>(offset));
    if (argc > 2) {
        g_lost = std::malloc(64);
        g_lost = nullptr;  // the only pointer to it is gone: a leak
    }
    return offset == 16 ? 0 : 3;
}

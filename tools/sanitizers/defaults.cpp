// Built into every program of the sanitizer build (tests, the game, the
// fuzzers), so the options hold however a process is started: from CTest,
// from a Python driver test, or by hand.
//
// intercept_tls_get_addr=0: the runtime's own record of dynamic TLS blocks is
// unsound on this toolchain. When a block that glibc allocated with malloc (every
// thread-local block of a dlopen'ed library, Mesa's and LLVM's among them) starts
// 16 bytes into a page, the runtime takes the allocator's chunk header in front of
// it for glibc's old TLS header and records a range of garbage bounds; the leak
// check's exit scan then reads that range and its tracer dies ("Tracer caught
// signal 11"). Where a block lands depends on the allocation history, so on the
// machine. Without the record nothing is lost: the blocks are ordinary heap chunks,
// reachable through the thread's DTV from its static TLS, which the scan still
// reads, so what they point to still counts as live and a real leak is still a leak.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "intercept_tls_get_addr=0";
}

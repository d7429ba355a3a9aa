// A library with one small thread-local block in the general-dynamic model, as
// a dlopen'ed GL driver has: glibc allocates the block with malloc on the
// first use in each thread.
extern "C" {
thread_local long tls_slot[1];
long* tls_slot_address() { return tls_slot; }
}

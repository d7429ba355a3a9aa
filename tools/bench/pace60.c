/* Loaded with LD_PRELOAD by the benchmark of the program at rest (rest.py):
 * a window's swap waits for the next 1/60 s tick of the monotonic clock, as
 * a 60 Hz display's vertical blank holds it, where the X server (Xvfb) has
 * none. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

typedef void (*SwapFn)(void*);

void SDL_GL_SwapWindow(void* window) {
    static SwapFn real;
    static long long next;
    const long long period = 1000000000LL / 60;
    struct timespec now;
    if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long t = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    if (next <= t) next = (t / period + 1) * period;
    struct timespec until = {(time_t)(next / 1000000000LL), (long)(next % 1000000000LL)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, 0);
    next += period;
}

#pragma once
// Broken engine rules: a child added while it has a parent, an action run
// on nothing, a child reordered by a node that is not its parent. Such a
// call is a mistake in the calling code, never bad input from outside (a
// missing file, a garbled setting: those are logged and survived where they
// are read).
//
//   if (!ENG_RULE(child->getParent() == nullptr, "addChild: the child already has a parent")) return;
//
// ENG_RULE(condition, printf-style message...) is true when the condition
// holds. When it does not, the sanitizer build (DAZZLE_FATAL_RULES) writes
// "Broken rule: <message> (<file>:<line>)" to the log and aborts, so the
// test or monkey run that did it stops at the spot; every other build logs
// that line the first time this call site breaks its rule, and the caller
// goes on with its safe fallback (usually: do nothing).
#include <atomic>

namespace eng {

// True in the build where a broken rule aborts.
constexpr bool kBrokenRulesAreFatal =
#ifdef DAZZLE_FATAL_RULES
    true;
#else
    false;
#endif

// Reports a broken rule at `file`:`line` (once per `told` flag, or fatally;
// see above). Returns false, for the macro's value.
bool brokenRule(std::atomic<bool>& told, const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace eng

#define ENG_RULE(condition, ...)                                                         \
    ([&]() -> bool {                                                                     \
        if (condition) [[likely]]                                                        \
            return true;                                                                 \
        static std::atomic<bool> told_{false};                                           \
        return ::eng::brokenRule(told_, __FILE__, __LINE__, __VA_ARGS__);                \
    }())

// Invariants the code relies on and its comments state, checked in the sanitizer (debug)
// build and compiled out of the release one. A broken invariant is a fault of ours, never
// bad input (input is refused with HostError): the debug build stops there, saying where
// and what.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace orvex {

[[noreturn]] inline void invariant_broken(const char* condition, const char* what, const char* file,
                                          int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
    std::abort();
}

}  // namespace orvex

#ifdef NDEBUG
// Not evaluated; sizeof keeps what only the check reads from counting as unused.
#define ORVEX_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#else
#define ORVEX_ASSERT(condition, what)   \
    ((condition) ? static_cast<void>(0) \
                 : ::orvex::invariant_broken(#condition, what, __FILE__, __LINE__))
#endif

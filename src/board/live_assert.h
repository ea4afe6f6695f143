// Assertions that stay live in every build, Release included: the engine's
// consistency checks are part of its behaviour, so NDEBUG must not drop them.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void live_assert_fail(const char* expr, const char* file, int line,
                                          const char* func)
{
    // Flush first so the last protocol lines reach the interface.
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, func, expr);
    std::fflush(stderr);
    std::abort();
}

#define LIVE_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : live_assert_fail(#expr, __FILE__, __LINE__, __PRETTY_FUNCTION__))

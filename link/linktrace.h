// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TQM4_LINK_TRACE=1 prints what the link decides, one line each, on standard error.

#include <QtGlobal>

#include <cstdio>

namespace tqm4 {

inline bool LinkTracing()
{
    // Read once, on the first call: changing the variable later has no effect. Unset or
    // non-numeric text counts as 0, so "yes" leaves tracing off.
    static const bool on = qEnvironmentVariableIntValue("TQM4_LINK_TRACE") != 0;
    return on;
}

} // namespace tqm4

// The first argument must be a string literal, since it is joined to "link: " at compile time. The
// arguments are evaluated only while tracing is on, so they must have no side effects.
#define LINK_TRACE(...)                                                                                        \
    do {                                                                                                       \
        if (::tqm4::LinkTracing()) {                                                                           \
            std::fprintf(stderr, "link: " __VA_ARGS__);                                                        \
            std::fputc('\n', stderr);                                                                          \
        }                                                                                                      \
    } while (false)

// A fuzz target's invariant. When one fails the input is a finding: the target says which
// invariant it was and aborts, which the fuzzer reports with the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool Holds, const char* What)
{
    if (Holds) return;
    std::fputs(What, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace fuzz

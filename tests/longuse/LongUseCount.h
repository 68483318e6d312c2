// How many commands a long-use test runs: the environment's figure, or the short default that
// the test suite runs.
#pragma once

#include <cstdlib>
#include <string>

namespace longuse {

inline int CommandCount(const char* Variable, int Default)
{
    const char* Value = std::getenv(Variable);
    return Value ? std::atoi(Value) : Default;
}

} // namespace longuse

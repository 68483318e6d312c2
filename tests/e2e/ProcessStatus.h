// What the kernel says of a process's memory: a field of /proc/<pid>/status in kB ("VmRSS",
// what it holds now; "VmHWM", the most it ever held), or -1 when it is gone.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/types.h>

namespace e2e {

inline long StatusKilobytes(pid_t Pid, const std::string& Field)
{
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind(Field + ":", 0) == 0) return std::atol(Line.c_str() + Field.size() + 1);
    return -1;
}

} // namespace e2e

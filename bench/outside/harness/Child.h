// A program the harness starts and ends itself: its own environment, its output in a log
// file, its memory read from /proc while it runs, and its end awaited with a limit.
#pragma once

#include "Clock.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace outside {

class Child
{
public:
    // Settings are "NAME=value" pairs put over the harness's own environment, or a bare "NAME"
    // that takes the variable away. PassedFd, when not -1, is handed to the program as its
    // file descriptor 3. A program started with Talk reads its standard input from Ask and
    // answers on its standard output.
    Child(const std::vector<std::string>& Command, const std::vector<std::string>& Settings,
          const std::string& LogFile, int PassedFd = -1, bool Talk = false);
    // A program still running is asked to end, then killed.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return FPid; }
    // Writes a line to a talking program and returns its answer line; nothing if none came by
    // the deadline.
    std::optional<std::string> Ask(const std::string& Line, TimePoint Deadline);
    // The talking program's next line.
    std::optional<std::string> ReadLine(TimePoint Deadline);
    // The peak resident memory so far (VmHWM), in kilobytes; 0 once it has ended.
    long PeakResidentKilobytes() const;
    // The resident memory now (VmRSS), in kilobytes; 0 once it has ended.
    long ResidentKilobytes() const;
    // Its exit code, or nothing if it has not ended by the deadline (it keeps running).
    std::optional<int> Wait(TimePoint Deadline);
    // The peak resident memory the kernel counted over its whole life; 0 before it has ended.
    long MaxResidentKilobytes() const { return FMaxResident; }

private:
    // A "Name:" line of /proc/PID/status, in kilobytes.
    long StatusKilobytes(const std::string& Field) const;

    pid_t FPid = -1;
    int FPidFd = -1;
    int FInput = -1, FOutput = -1;
    std::string FAnswered;
    bool FEnded = false;
    int FExitCode = 0;
    long FMaxResident = 0;
};

} // namespace outside

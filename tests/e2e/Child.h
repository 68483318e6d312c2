// A child process with its own environment, standard error kept in a file, optionally
// talking line by line through its standard input and output.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class Child
{
public:
    Child(const std::vector<std::string>& Command, const std::vector<std::string>& Environment,
          const std::string& ErrorFile, bool Talk = false);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // A line to its standard input, and its answer line; nothing when it gave none in time.
    std::optional<std::string> Ask(const std::string& Line, int Milliseconds = 10000);
    std::optional<std::string> ReadLine(int Milliseconds);
    // The exit code, or -1 if it did not end within the time.
    int Wait(int Milliseconds);
    void Kill();
    pid_t Pid() const { return FPid; }

private:
    pid_t FPid = -1;
    int FInput = -1;
    int FOutput = -1;
    std::string FBuffered;
    bool FEnded = false;
};

} // namespace e2e

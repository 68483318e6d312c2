// Whether running the command again and again costs more each time: runs it 1,000 times in
// one process on the in-memory display and prints, after 1, 10, 100 and 1,000 commands, the
// time the last ones took each and the memory the process holds.
#include "HeadlessProgram.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKilobytes(const std::string& Field)
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind(Field + ":", 0) == 0) return std::stol(Line.substr(Field.size() + 1));
    return -1;
}

} // namespace

int main()
{
    bench::HeadlessProgram Program;
    Program.ShowMainForm();
    std::printf(
        "| commands | us per command (since the previous row) | heap in use kB | VmRSS kB | VmHWM kB |\n");
    std::printf("|---|---|---|---|---|\n");
    int Done = 0;
    for (const int Checkpoint : {1, 10, 100, 1000}) {
        const auto Start = std::chrono::steady_clock::now();
        const int Batch = Checkpoint - Done;
        for (; Done < Checkpoint; ++Done) Program.RunCommand(std::to_string(Done));
        const std::chrono::duration<double, std::micro> Took = std::chrono::steady_clock::now() - Start;
        std::printf("| %d | %.1f | %zu | %ld | %ld |\n", Checkpoint, Took.count() / Batch,
                    mallinfo2().uordblks / 1024, StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"));
    }
    return 0;
}

// The life of a program on the layer: the screen and the application object on a display,
// the entry point run, then everything the application owns destroyed.
#pragma once

#include <memory>

namespace vcl {

class Display;

// Makes Screen and Application on Display for as long as it lives.
class ProgramScope
{
public:
    explicit ProgramScope(std::unique_ptr<Display> Display);
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;
};

// Runs WinMain on Display and returns its result. Command-line arguments have no part in it.
int RunProgram(std::unique_ptr<Display> Display);

} // namespace vcl

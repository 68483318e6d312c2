// The process's entry point: the program runs on the X display, or says in one line why it
// cannot. Command-line arguments have no part in it.
#include "backends/x11/X11Display.h"
#include "forms/Program.h"
#include "vcl/System.h"

#include <cerrno>
#include <cstdio>
#include <memory>

int main()
{
    std::unique_ptr<vcl::Display> Connection;
    try {
        Connection = std::make_unique<vcl::X11Display>();
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, E.what());
        return 1;
    }
    return vcl::RunProgram(std::move(Connection));
}

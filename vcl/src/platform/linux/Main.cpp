// The process's entry point: the program runs on the display the chooser finds, or says in
// one line why it cannot. Command-line arguments have no part in it.
#include "forms/Program.h"
#include "platform/Translations.h"
#include "platform/linux/AccessibilityLoader.h"
#include "platform/linux/DisplayChooser.h"
#include "vcl/System.h"

#include <cerrno>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {
constexpr int MallocKeepsBelow = 4 << 20;
}

int main()
{
    // Freed memory stays with the process for the next window: a window's pixels are larger
    // than what malloc would otherwise map afresh each time, and every fresh page costs a
    // fault on first touch, which adds up to more than painting the window.
    mallopt(M_MMAP_THRESHOLD, MallocKeepsBelow);
    mallopt(M_TRIM_THRESHOLD, 2 * MallocKeepsBelow);
    vcl::UseUserLanguage();
    std::unique_ptr<vcl::Display> Connection;
    try {
        Connection = vcl::OpenDisplay();
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, E.what());
        return 1;
    }
    // Screen readers and automation see the program through the accessibility bus, if any.
    vcl::AccessibilityLoader Accessibility;
    vcl::SetLoopObserver(&Accessibility);
    const int Result = vcl::RunProgram(std::move(Connection));
    vcl::SetLoopObserver(nullptr);
    return Result;
}

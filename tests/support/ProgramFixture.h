// The application object and the screen on an in-memory display, for tests that build forms
// themselves.
#pragma once

#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

namespace test {

class ProgramFixture : public testing::Test
{
protected:
    ProgramFixture() : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay))
    {
    }

public:
    // Tables of cases reach them from their own functions.
    vcl::HeadlessDisplay& Display() { return *FDisplay; }

    // Lets the program handle everything queued.
    void Settle()
    {
        while (true) {
            try {
                Application->HandleMessage();
            } catch (const vcl::HeadlessStall&) {
                return;
            }
        }
    }

private:
    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
};

} // namespace test

// One measured run of one program, as a user goes it: start the program and wait for its
// window to be drawn; Alt+R and wait for the dialog to be drawn; read the program's peak
// memory with the dialog open; Esc, wait for the message box, Enter; close the main window
// and wait for the program to end with exit code 0. A program of the message shape (a message
// box only, such as xmessage) shows one window, which Enter ends.
#pragma once

#include "Desktop.h"
#include "PrivateHome.h"

#include <string>
#include <vector>

namespace outside {

enum class Shape
{
    Exchange,
    Message
};

struct Program
{
    std::string Label;
    // The kind of display it runs on, which names its desktop ("x11").
    std::string Display;
    Shape Form = Shape::Exchange;
    std::vector<std::string> Command;
};

struct RunResult
{
    bool Ok = false;
    // Why the run failed, for the record.
    std::string Failure;
    double MainMapped = 0, MainDrawn = 0;
    double DialogMapped = 0, DialogDrawn = 0;
    long PeakKilobytes = 0;
    long MaxResidentKilobytes = 0;
};

struct RunSettings
{
    int QuietMilliseconds = 300;
    // How long any one step may take before the run counts as failed.
    int StepMilliseconds = 20000;
};

// The settings every measured program starts with: the private home, the display, and the
// input method a plain installation has.
std::vector<std::string> ProgramSettings(const Desktop& On, const PrivateHome& Home);

RunResult MeasureRun(Desktop& On, const Program& Measured, const PrivateHome& Home,
                     const RunSettings& Settings);

} // namespace outside

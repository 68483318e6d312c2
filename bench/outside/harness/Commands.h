// Many commands in one process, as a user repeats them: the program is started once and its
// main window awaited, then each command is Alt+R, 42 typed into the dialog, Enter, and Enter
// on the message box, timed from Alt+R until the message box has left the screen. Windows
// count once they are on the screen (no quiet time: a thousand commands would wait for it
// two thousand times). The resident memory (VmRSS) is read after the first command, the
// tenth, the hundredth and so on, and after the last.
#pragma once

#include "Exchange.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace outside {

struct CommandsResult
{
    std::string Label;
    bool Ok = false;
    std::string Failure;
    // Each finished command's time, in order.
    std::vector<double> Milliseconds;
    // After how many commands, how many kilobytes were resident.
    std::vector<std::pair<int, long>> Resident;
};

CommandsResult MeasureCommands(Desktop& On, const Program& Measured, const PrivateHome& Home,
                               const RunSettings& Settings, int Count);

// A Markdown table: per program the commands' times (all, the first ten, the last hundred),
// the median divided by the floor's (when Floor names one of them) and the resident memory
// at each reading.
void PrintCommands(std::ostream& Out, const std::vector<CommandsResult>& Results, const std::string& Floor);

} // namespace outside

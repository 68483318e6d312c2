// Many commands in one process, as a user repeats them: the program is started once and its
// main window awaited, then each command is Alt+R, 42 typed into the dialog, Enter, and Enter
// on the message box, timed from Alt+R until the message box has left the screen. Windows
// count once they are on the screen (no quiet time: a thousand commands would wait for it two
// thousand times). The resident memory (VmRSS) is read after the first command, the tenth,
// the hundredth and so on, and after the last.
#pragma once

#include "Exchange.h"

#include <map>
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

// The runs of every program in one Markdown table: the commands' times of all runs (all, the
// first ten and the last hundred of each run), the median divided by the floor's (when one of
// the programs is the floor) and the median resident memory at each reading.
class CommandsTable
{
public:
    CommandsTable(std::vector<std::string> Labels, std::string Floor)
        : FLabels(std::move(Labels)), FFloor(std::move(Floor))
    {
    }

    void Add(const CommandsResult& Run);
    void Print(std::ostream& Out) const;

private:
    struct Figures
    {
        std::vector<std::vector<double>> Runs;
        std::map<int, std::vector<double>> ResidentMebibytes;
        int Ok = 0;
    };

    std::vector<std::string> FLabels;
    std::string FFloor;
    std::map<std::string, Figures> FFigures;
};

} // namespace outside

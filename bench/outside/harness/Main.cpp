// measure-exchange: times the programs of a list from outside, as a user sees them, on
// private displays, and prints one table.
//
//   measure-exchange --home DIR [-n RUNS] [--wm none|openbox] [--refresh HZ] [--floor LABEL]
//                    [-o CSV] [--quiet MS] [--commands COUNT] PROGRAMS
//
// PROGRAMS has one program a line, its fields separated by tabs: the label, the display it
// runs on (x11: a private Xvfb, with openbox under --wm openbox; wayland: a private headless
// sway), its shape (exchange: main window, Alt+R dialog, message box; message: a message box
// only), then the command and its arguments. The first program is the one the others are
// compared with; the one labelled LABEL by --floor is the floor every program is divided by,
// round by round. The Wayland output refreshes HZ (60) times a second. After a warm-up round that counts for
// nothing, RUNS (20) rounds follow; in each every program runs once, in an order shuffled anew each round, so
// that a slow patch of the machine hits every program alike and no program always runs after
// the same other one (a program's leftovers, such as GTK's, slowing the next). Every run goes to CSV, one
// line each. With --commands each run is COUNT commands in one process (Commands.h), RUNS runs of each
// program taking turns (without a warm-up), and the table shows the commands' times and memory.
#include "Commands.h"
#include "Exchange.h"
#include "PrivateHome.h"
#include "Summary.h"
#include "WaylandDesktop.h"
#include "X11Desktop.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

using namespace outside;

struct Options
{
    std::string Home;
    int Runs = 20;
    bool WindowManager = false;
    int Hertz = 60;
    std::string Floor;
    std::string Csv;
    std::string Programs;
    int Commands = 0;
    RunSettings Run;
};

[[noreturn]] void Usage()
{
    std::cerr
        << "usage: measure-exchange --home DIR [-n RUNS] [--wm none|openbox] [--refresh HZ] [--floor LABEL] "
           "[-o CSV] [--quiet MS] [--commands COUNT] PROGRAMS\n";
    std::exit(2);
}

Options ReadOptions(int argc, char** argv)
{
    Options Read;
    for (int I = 1; I < argc; ++I) {
        std::string Word = argv[I];
        bool HasValue = I + 1 < argc;
        if (Word == "--home" && HasValue)
            Read.Home = argv[++I];
        else if (Word == "-n" && HasValue)
            Read.Runs = std::stoi(argv[++I]);
        else if (Word == "--wm" && HasValue) {
            std::string Manager = argv[++I];
            if (Manager != "none" && Manager != "openbox") Usage();
            Read.WindowManager = Manager == "openbox";
        } else if (Word == "--refresh" && HasValue)
            Read.Hertz = std::stoi(argv[++I]);
        else if (Word == "--floor" && HasValue)
            Read.Floor = argv[++I];
        else if (Word == "-o" && HasValue)
            Read.Csv = argv[++I];
        else if (Word == "--quiet" && HasValue)
            Read.Run.QuietMilliseconds = std::stoi(argv[++I]);
        else if (Word == "--commands" && HasValue)
            Read.Commands = std::stoi(argv[++I]);
        else if (Word[0] != '-' && Read.Programs.empty())
            Read.Programs = Word;
        else
            Usage();
    }
    if (Read.Home.empty() || Read.Programs.empty() || Read.Runs < 1 || Read.Hertz < 1 || Read.Commands < 0)
        Usage();
    return Read;
}

std::vector<Program> ReadPrograms(const std::string& File)
{
    std::ifstream In(File);
    if (!In) throw std::runtime_error("cannot read " + File);
    std::vector<Program> Programs;
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#') continue;
        std::vector<std::string> Fields;
        std::stringstream Words(Line);
        for (std::string Field; std::getline(Words, Field, '\t');) Fields.push_back(Field);
        if (Fields.size() < 4 || (Fields[2] != "exchange" && Fields[2] != "message"))
            throw std::runtime_error("bad program line in " + File + ": " + Line);
        Programs.push_back({Fields[0],
                            Fields[1],
                            Fields[2] == "exchange" ? Shape::Exchange : Shape::Message,
                            {Fields.begin() + 3, Fields.end()}});
    }
    if (Programs.empty()) throw std::runtime_error("no programs in " + File);
    return Programs;
}

// One desktop for each kind of display the programs name, started before the first run.
std::map<std::string, std::unique_ptr<Desktop>> OpenDesktops(const std::vector<Program>& Programs,
                                                             const PrivateHome& Home, const Options& Given)
{
    std::map<std::string, std::unique_ptr<Desktop>> Desktops;
    for (const Program& P : Programs) {
        if (Desktops.contains(P.Display)) continue;
        if (P.Display == "x11")
            Desktops[P.Display] = std::make_unique<X11Desktop>(Home, Given.WindowManager);
        else if (P.Display == "wayland")
            Desktops[P.Display] = std::make_unique<WaylandDesktop>(Home, VIRTUAL_INPUT_PATH, Given.Hertz);
        else
            throw std::runtime_error("no such display: " + P.Display);
    }
    return Desktops;
}

// What manages the windows of a display: on Wayland the compositor itself.
std::string ManagerOf(const std::string& Display, const Options& Given)
{
    if (Display == "wayland") return "sway";
    return Given.WindowManager ? "openbox" : "none";
}

std::string ManagersOf(const std::vector<Program>& Programs, const Options& Given)
{
    std::string Names;
    for (const Program& P : Programs) {
        const std::string Name = ManagerOf(P.Display, Given);
        if (Names.find(Name) == std::string::npos) Names += (Names.empty() ? "" : ", ") + Name;
    }
    return Names;
}

void WriteCsvHeader(std::ostream& Csv)
{
    Csv << "round,program,display,window_manager,ok,exec_map_ms,exec_drawn_ms,dialog_map_ms,dialog_drawn_ms,"
           "vmhwm_dialog_kb,maxrss_kb,failure\n";
}

void WriteCsvLine(std::ostream& Csv, int Round, const Program& P, const Options& Given, const RunResult& R)
{
    Csv << Round << ',' << P.Label << ',' << P.Display << ',' << ManagerOf(P.Display, Given) << ','
        << (R.Ok ? "ok" : "failed") << ',' << R.MainMapped << ',' << R.MainDrawn << ',' << R.DialogMapped
        << ',' << R.DialogDrawn << ',' << R.PeakKilobytes << ',' << R.MaxResidentKilobytes << ',' << R.Failure
        << '\n';
    Csv.flush();
}

std::string Conditions(const std::vector<Program>& Programs, const Options& Given, bool OnWayland)
{
    return "window manager: " + ManagersOf(Programs, Given) +
           (OnWayland ? ", output at " + std::to_string(Given.Hertz) + " Hz" : "");
}

// The order of the programs in a round: a shuffle, the same for the same round in every run.
std::vector<int> RunOrder(int Round, int Count)
{
    std::vector<int> Order(static_cast<std::size_t>(Count));
    std::iota(Order.begin(), Order.end(), 0);
    std::mt19937 Shuffler(static_cast<std::mt19937::result_type>(Round));
    std::shuffle(Order.begin(), Order.end(), Shuffler);
    return Order;
}

int MeasureCommandsOfEach(const std::vector<Program>& Programs, const PrivateHome& Home,
                          std::map<std::string, std::unique_ptr<Desktop>>& Desktops, const Options& Given)
{
    std::vector<std::string> Labels;
    for (const Program& P : Programs) Labels.push_back(P.Label);
    CommandsTable Table(Labels, Given.Floor);
    bool AllOk = true;
    const int Count = static_cast<int>(Programs.size());
    for (int Round = 0; Round < Given.Runs; ++Round) {
        for (const int I : RunOrder(Round, Count)) {
            const Program& P = Programs[static_cast<std::size_t>(I)];
            const CommandsResult Result =
                MeasureCommands(*Desktops[P.Display], P, Home, Given.Run, Given.Commands);
            if (!Result.Ok) std::cerr << "\n   " << P.Label << ": " << Result.Failure << "\n";
            AllOk = AllOk && Result.Ok;
            Table.Add(Result);
        }
        std::cerr << "\r   round " << Round + 1 << "/" << Given.Runs << "        " << std::flush;
    }
    std::cerr << "\n";
    std::cout << Given.Runs << " runs of each program, taking turns, each of " << Given.Commands
              << " commands in one process, " << Conditions(Programs, Given, Desktops.contains("wayland"))
              << "; per command from Alt+R until the message box is gone, median (min-max).\n\n";
    Table.Print(std::cout);
    return AllOk ? 0 : 1;
}

int Measure(const Options& Given)
{
    const std::vector<Program> Programs = ReadPrograms(Given.Programs);
    PrivateHome Home(Given.Home);
    auto Desktops = OpenDesktops(Programs, Home, Given);
    if (Given.Commands > 0) return MeasureCommandsOfEach(Programs, Home, Desktops, Given);
    std::ofstream Csv;
    if (!Given.Csv.empty()) {
        Csv.open(Given.Csv);
        WriteCsvHeader(Csv);
    }
    std::vector<std::string> Labels;
    for (const Program& P : Programs) Labels.push_back(P.Label);
    if (!Given.Floor.empty() && std::find(Labels.begin(), Labels.end(), Given.Floor) == Labels.end())
        throw std::runtime_error("no program is labelled " + Given.Floor);
    Summary Table(Labels, Given.Floor);
    const int Count = static_cast<int>(Programs.size());
    for (int Round = 0; Round <= Given.Runs; ++Round) {
        for (const int I : RunOrder(Round, Count)) {
            const Program& P = Programs[static_cast<std::size_t>(I)];
            RunResult Result = MeasureRun(*Desktops[P.Display], P, Home, Given.Run);
            if (!Result.Ok) std::cerr << "\n   " << P.Label << ": " << Result.Failure << "\n";
            // Round 0 warms the caches up.
            if (Round == 0) continue;
            Table.Add(P.Label, Round, Result);
            if (Csv.is_open()) WriteCsvLine(Csv, Round, P, Given, Result);
        }
        std::cerr << "\r   "
                  << (Round == 0 ? "warm-up round done"
                                 : "round " + std::to_string(Round) + "/" + std::to_string(Given.Runs))
                  << "        " << std::flush;
    }
    std::cerr << "\n";
    std::cout << Given.Runs << " runs of each program, taking turns, "
              << Conditions(Programs, Given, Desktops.contains("wayland")) << "; median (min-max).\n\n";
    Table.Print(std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Measure(ReadOptions(argc, argv));
    } catch (const std::exception& Failure) {
        std::cerr << "measure-exchange: " << Failure.what() << "\n";
        return 1;
    }
}

// The runs of every program brought into one table: per figure the median with the least and
// the greatest value, and the first program's medians divided by each other's. With a floor
// named, each program is also divided by the floor round by round (the two ran within one
// round, so that a slow patch of the machine hits both): the median of those ratios, with
// the least and the greatest.
#pragma once

#include "Exchange.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace outside {

struct Spread
{
    double Median = 0, Least = 0, Greatest = 0;
    bool Known = false;
};

Spread SpreadOf(std::vector<double> Values);
// One value as printf's Pattern writes it.
std::string Format(const char* Pattern, double Value);
// A table cell: the median in bold, the least and the greatest after it; "n/a" if unknown.
std::string Cell(const Spread& S, const char* Pattern);

class Summary
{
public:
    // Programs in the order of the table; the first is the one the others are compared with.
    // The floor, when not empty, is one of them.
    Summary(std::vector<std::string> Labels, std::string Floor)
        : FLabels(std::move(Labels)), FFloor(std::move(Floor))
    {
    }

    void Add(const std::string& Label, int Round, const RunResult& Result);
    // A Markdown table.
    void Print(std::ostream& Out) const;

private:
    struct Figures
    {
        std::vector<double> MainDrawn, DialogDrawn, PeakMebibytes;
        std::map<int, RunResult> Succeeded;
        int Runs = 0;
        int Ok = 0;
    };

    const Figures& FiguresOf(const std::string& Label) const;
    std::string FloorCells(const Figures& Of) const;

    std::vector<std::string> FLabels;
    std::string FFloor;
    std::map<std::string, Figures> FFigures;
};

} // namespace outside

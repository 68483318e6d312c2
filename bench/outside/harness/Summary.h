// The runs of every program brought into one table: per figure the median with the least and
// the greatest value, and the first program's medians divided by each other's.
#pragma once

#include "Exchange.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace outside {

class Summary
{
public:
    // Programs in the order of the table; the first is the one the others are compared with.
    explicit Summary(std::vector<std::string> Labels) : FLabels(std::move(Labels)) {}

    void Add(const std::string& Label, const RunResult& Result);
    // A Markdown table.
    void Print(std::ostream& Out) const;

private:
    struct Figures
    {
        std::vector<double> MainDrawn, DialogDrawn, PeakMebibytes;
        int Runs = 0;
        int Ok = 0;
    };

    const Figures& FiguresOf(const std::string& Label) const;

    std::vector<std::string> FLabels;
    std::map<std::string, Figures> FFigures;
};

} // namespace outside

/*
 * Collects run results per program label and prints them as one table row each. Add files the
 * figures twice: in plain lists, from which Print takes medians over all successful runs, and by
 * round, from which FloorCells pairs a program with the floor. Both ways end in SpreadOf and Cell,
 * where a missing figure turns into "n/a" and not into a zero.
 */
#include "Summary.h"

#include <algorithm>
#include <cstdio>

namespace outside {

// Sorts its own copy. With an even count the median is the mean of the middle two: 9, 1, 4, 2 sort
// to 1, 2, 4, 9 and give (2 + 4) / 2 = 3, least 1, greatest 9. No values leave Known false.
Spread SpreadOf(std::vector<double> Values)
{
    if (Values.empty()) return {};
    std::sort(Values.begin(), Values.end());
    size_t Middle = Values.size() / 2;
    double Median = Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
    return {Median, Values.front(), Values.back(), true};
}

std::string Format(const char* Pattern, double Value)
{
    // Longer output is cut to 31 characters.
    char Text[32];
    std::snprintf(Text, sizeof Text, Pattern, Value);
    return Text;
}

std::string Cell(const Spread& S, const char* Pattern)
{
    if (!S.Known) return "n/a";
    return "**" + Format(Pattern, S.Median) + "** (" + Format(Pattern, S.Least) + "-" +
           Format(Pattern, S.Greatest) + ")";
}

namespace {

std::string Ratio(const Spread& Ours, const Spread& Theirs)
{
    // A median of zero or less cannot be divided by. Otherwise 50 against 200 gives "0.25": below
    // 1, the first program has the smaller figure.
    if (!Ours.Known || !Theirs.Known || Theirs.Median <= 0) return "n/a";
    return Format("%.2f", Ours.Median / Theirs.Median);
}

using Figure = double (*)(const RunResult&);

double MainDrawnOf(const RunResult& R)
{
    return R.MainDrawn;
}
double DialogDrawnOf(const RunResult& R)
{
    // Zero stands for "no dialog", and RatiosByRound passes over such rounds.
    return R.DialogMapped > 0 ? R.DialogDrawn : 0;
}
double PeakOf(const RunResult& R)
{
    return static_cast<double>(R.PeakKilobytes);
}

// One figure of a program divided by the floor's in each round both runs succeeded.
Spread RatiosByRound(const std::map<int, RunResult>& Ours, const std::map<int, RunResult>& Floor, Figure Of)
{
    std::vector<double> Ratios;
    for (const auto& [Round, Result] : Ours) {
        auto Beside = Floor.find(Round);
        // Both sides need a positive figure in the same round. Ours 30 and 80 beside a floor of 10
        // and 40 give ratios 3 and 2, median 2.5, whereas dividing the medians would give 2.2.
        if (Beside == Floor.end() || Of(Beside->second) <= 0 || Of(Result) <= 0) continue;
        Ratios.push_back(Of(Result) / Of(Beside->second));
    }
    return SpreadOf(Ratios);
}

} // namespace

void Summary::Add(const std::string& Label, int Round, const RunResult& Result)
{
    Figures& F = FFigures[Label];
    // Failed runs count here too, so that the "ok" column can read 3/5.
    ++F.Runs;
    if (!Result.Ok) return;
    ++F.Ok;
    // A second success in the same round replaces the first here, while the lists keep both.
    F.Succeeded[Round] = Result;
    F.MainDrawn.push_back(Result.MainDrawn);
    // A program of the message shape has no dialog.
    if (Result.DialogMapped > 0) F.DialogDrawn.push_back(Result.DialogDrawn);
    F.PeakMebibytes.push_back(static_cast<double>(Result.PeakKilobytes) / 1024);
}

const Summary::Figures& Summary::FiguresOf(const std::string& Label) const
{
    // Static, because a reference to it is returned. A label without runs thus prints as "n/a" and
    // 0/0.
    static const Figures None;
    auto Found = FFigures.find(Label);
    return Found == FFigures.end() ? None : Found->second;
}

std::string Summary::FloorCells(const Figures& Of) const
{
    if (FFloor.empty()) return "";
    const Figures& Floor = FiguresOf(FFloor);
    // Compared by address: the floor's own row gets three blank cells.
    if (&Of == &Floor) return " | | |";
    std::string Cells;
    for (Figure Each : {MainDrawnOf, DialogDrawnOf, PeakOf})
        Cells += " " + Cell(RatiosByRound(Of.Succeeded, Floor.Succeeded, Each), "%.2f") + " |";
    return Cells;
}

void Summary::Print(std::ostream& Out) const
{
    Out << "| program | exec->main window drawn ms | Alt+R->dialog drawn ms | VmHWM, dialog open MiB | runs "
           "ok "
           "| ours/peer: drawn | ours/peer: dialog | ours/peer: memory |"
        << (FFloor.empty() ? "" : " /floor: drawn | /floor: dialog | /floor: memory |") << "\n"
        << "|---|---|---|---|---|---|---|---|" << (FFloor.empty() ? "" : "---|---|---|") << "\n";
    // Needs at least one label; front() of an empty list is undefined.
    const Figures& Ours = FiguresOf(FLabels.front());
    const Spread OursDrawn = SpreadOf(Ours.MainDrawn), OursDialog = SpreadOf(Ours.DialogDrawn),
                 OursPeak = SpreadOf(Ours.PeakMebibytes);
    for (const std::string& Label : FLabels) {
        const Figures& F = FiguresOf(Label);
        const Spread Drawn = SpreadOf(F.MainDrawn), Dialog = SpreadOf(F.DialogDrawn),
                     Peak = SpreadOf(F.PeakMebibytes);
        Out << "| " << Label << " | " << Cell(Drawn, "%.1f") << " | " << Cell(Dialog, "%.2f") << " | "
            << Cell(Peak, "%.1f") << " | " << F.Ok << "/" << F.Runs << " |";
        if (Label == FLabels.front())
            Out << " | | |";
        else
            Out << " " << Ratio(OursDrawn, Drawn) << " | " << Ratio(OursDialog, Dialog) << " | "
                << Ratio(OursPeak, Peak) << " |";
        Out << FloorCells(F) << "\n";
    }
}

} // namespace outside

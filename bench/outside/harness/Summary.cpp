#include "Summary.h"

#include <algorithm>
#include <cstdio>

namespace outside {
namespace {

struct Spread
{
    double Median = 0, Least = 0, Greatest = 0;
    bool Known = false;
};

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

std::string Ratio(const Spread& Ours, const Spread& Theirs)
{
    if (!Ours.Known || !Theirs.Known || Theirs.Median <= 0) return "n/a";
    return Format("%.2f", Ours.Median / Theirs.Median);
}

} // namespace

void Summary::Add(const std::string& Label, const RunResult& Result)
{
    Figures& F = FFigures[Label];
    ++F.Runs;
    if (!Result.Ok) return;
    ++F.Ok;
    F.MainDrawn.push_back(Result.MainDrawn);
    // A program of the message shape has no dialog.
    if (Result.DialogMapped > 0) F.DialogDrawn.push_back(Result.DialogDrawn);
    F.PeakMebibytes.push_back(static_cast<double>(Result.PeakKilobytes) / 1024);
}

void Summary::Print(std::ostream& Out) const
{
    Out << "| program | exec->main window drawn ms | Alt+R->dialog drawn ms | VmHWM, dialog open MiB | runs "
           "ok "
           "| ours/peer: drawn | ours/peer: dialog | ours/peer: memory |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    auto Spreads = [this](const std::string& Label) {
        static const Figures None;
        auto Found = FFigures.find(Label);
        const Figures& F = Found == FFigures.end() ? None : Found->second;
        return std::vector<Spread>{SpreadOf(F.MainDrawn), SpreadOf(F.DialogDrawn), SpreadOf(F.PeakMebibytes)};
    };
    const std::vector<Spread> Ours = Spreads(FLabels.front());
    for (const std::string& Label : FLabels) {
        auto Found = FFigures.find(Label);
        int Ok = Found == FFigures.end() ? 0 : Found->second.Ok;
        int Runs = Found == FFigures.end() ? 0 : Found->second.Runs;
        const std::vector<Spread> Theirs = Spreads(Label);
        Out << "| " << Label << " | " << Cell(Theirs[0], "%.1f") << " | " << Cell(Theirs[1], "%.2f") << " | "
            << Cell(Theirs[2], "%.1f") << " | " << Ok << "/" << Runs << " |";
        if (Label == FLabels.front())
            Out << " | | |\n";
        else
            Out << " " << Ratio(Ours[0], Theirs[0]) << " | " << Ratio(Ours[1], Theirs[1]) << " | "
                << Ratio(Ours[2], Theirs[2]) << " |\n";
    }
}

} // namespace outside

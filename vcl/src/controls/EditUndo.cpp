#include "controls/EditUndo.h"

#include "system/Utf8.h"

#include <algorithm>

namespace vcl {
namespace {

// Where Restored differs from Current, on character boundaries of Restored.
std::pair<std::size_t, std::size_t> DifferingPart(std::string_view Restored, std::string_view Current)
{
    const std::size_t Shorter = std::min(Restored.size(), Current.size());
    std::size_t Start = 0;
    while (Start < Shorter && Restored[Start] == Current[Start]) ++Start;
    std::size_t Common = 0;
    while (Common < Shorter - Start &&
           Restored[Restored.size() - 1 - Common] == Current[Current.size() - 1 - Common])
        ++Common;
    std::size_t End = Restored.size() - Common;
    while (!IsBoundary(Restored, Start)) --Start;
    while (!IsBoundary(Restored, End)) ++End;
    return {Start, End};
}

} // namespace

void EditUndo::Record(EditText& Text, Step Kind, const std::function<void()>& Change)
{
    const bool Continues = FRun && Kind != Step::Other && FRun->Kind == Kind && !Text.HasSelection() &&
                           FRun->Caret == Text.Caret();
    if (Continues) {
        Change();
        FRun->Caret = Text.Caret();
        return;
    }
    // The two texts trade places, so that a long text is copied once a step, into memory it
    // had before.
    FBefore.assign(Text.Text());
    Change();
    if (Text.Text() == FBefore) return;
    if (!FSaved) FSaved.emplace();
    FSaved->swap(FBefore);
    FRun = Run{Kind, Text.Caret()};
}

void EditUndo::Undo(EditText& Text)
{
    if (!FSaved) return;
    std::string Current = Text.Text();
    const auto [From, To] = DifferingPart(*FSaved, Current);
    Text.SetText(*FSaved);
    Text.Select(From, To);
    FSaved = std::move(Current);
    FRun.reset();
}

void EditUndo::Clear()
{
    FSaved.reset();
    FRun.reset();
}

} // namespace vcl

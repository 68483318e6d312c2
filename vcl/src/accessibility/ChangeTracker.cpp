/*
 * Finds out what changed by comparing a snapshot of the accessible tree taken now with the one
 * kept from the last call. Changes lets each comparison append to one list, whose order is part of
 * the result, and then keeps the new snapshot, so a difference is reported once. Objects are
 * matched by address. Those in the kept snapshot may be gone by now, so their pointers are
 * compared and passed on but never followed.
 */
#include "accessibility/ChangeTracker.h"

#include "system/Utf8.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cstring>

namespace vcl::a11y {
namespace {

bool Contains(const std::vector<const TControl*>& List, const TControl* Object)
{
    return std::ranges::find(List, Object) != List.end();
}

// The bytes [Start, End) of Before and of After that differ, around what both begin and end
// with, widened to whole characters. One pass over each text: a change into a long text costs
// what reading it costs.
struct Differing
{
    // One Start serves both texts, since all before it is the same in both.
    std::size_t Start;
    std::size_t BeforeEnd;
    std::size_t AfterEnd;
};

// How many bytes A and B begin with alike (End: end with), comparing blocks, then bytes.
constexpr std::size_t Block = 64;

std::size_t CommonStart(std::string_view A, std::string_view B)
{
    const std::size_t Shorter = std::min(A.size(), B.size());
    // A block that differs is left to the byte loop, which finds the place inside it. For 100
    // equal bytes, one block gives 64 and the byte loop the other 36.
    std::size_t N = 0;
    while (N + Block <= Shorter && std::memcmp(A.data() + N, B.data() + N, Block) == 0) N += Block;
    while (N < Shorter && A[N] == B[N]) ++N;
    return N;
}

std::size_t CommonEnd(std::string_view A, std::string_view B)
{
    const std::size_t Shorter = std::min(A.size(), B.size());
    // N counts back from each text's own end, so texts of different lengths are lined up at their
    // last bytes. Bounding it by the shorter one keeps the pointers inside both.
    std::size_t N = 0;
    while (N + Block <= Shorter &&
           std::memcmp(A.data() + A.size() - N - Block, B.data() + B.size() - N - Block, Block) == 0)
        N += Block;
    while (N < Shorter && A[A.size() - 1 - N] == B[B.size() - 1 - N]) ++N;
    return N;
}

Differing DifferingBytes(std::string_view Before, std::string_view After)
{
    const std::size_t Shorter = std::min(Before.size(), After.size());
    // The start then moves back to where a character begins in both texts. "é" (C3 A9) changed to
    // "è" (C3 A8) shares its first byte, but half a character must not be cut off, so Start goes
    // from 1 to 0.
    std::size_t Start = CommonStart(Before, After);
    while (Start > 0 && !(IsBoundary(Before, Start) && IsBoundary(After, Start))) --Start;
    // The common end may not reach into the common start. From "aa" to "aaa" both measure 2, but
    // Start leaves 0 for the end, so the change is one "a" inserted at 2.
    std::size_t Common = std::min(CommonEnd(Before, After), Shorter - Start);
    // The end gives up bytes in the same way: "é" (C3 A9) and "©" (C2 A9) share their last byte,
    // yet the whole character counts as changed.
    while (Common > 0 &&
           !(IsBoundary(Before, Before.size() - Common) && IsBoundary(After, After.size() - Common)))
        --Common;
    return {Start, Before.size() - Common, After.size() - Common};
}

void CompareText(const TControl* Box, const TextState& Before, const TextState& After,
                 std::vector<Change>& Out)
{
    if (Before.Text != After.Text) {
        const std::string_view Old = Before.Text;
        const std::string_view New = After.Text;
        const Differing D = DifferingBytes(Old, New);
        // Counted in the old text, the offset holds for the new one too, as the text before it is
        // common.
        const int Offset = CharacterCount(Old.substr(0, D.Start));
        const std::string_view Removed = Old.substr(D.Start, D.BeforeEnd - D.Start);
        const std::string_view Inserted = New.substr(D.Start, D.AfterEnd - D.Start);
        // The removal goes first and both carry the same offset, so applying them in order turns
        // the old text into the new: for "cat" to "cut", "a" is removed at 1 and then "u" inserted
        // at 1.
        if (!Removed.empty())
            Out.push_back({Change::Kind::TextRemoved, Box, State::Count, false, Offset,
                           CharacterCount(Removed), std::string(Removed)});
        if (!Inserted.empty())
            Out.push_back({Change::Kind::TextInserted, Box, State::Count, false, Offset,
                           CharacterCount(Inserted), std::string(Inserted)});
    }
    // State::Count fills the state field of a change that concerns no state; the caret's new place
    // goes in the offset.
    if (Before.Caret != After.Caret)
        Out.push_back({Change::Kind::CaretMoved, Box, State::Count, false, After.Caret, 0, {}});
    const bool SelectedBefore = Before.SelectionStart != Before.SelectionEnd;
    const bool SelectedAfter = After.SelectionStart != After.SelectionEnd;
    // Without a selection before or after, start and end merely follow the caret, and that is no
    // selection change. With one, new text alone counts, since the same range may now hold other
    // characters.
    if ((SelectedBefore || SelectedAfter) &&
        (Before.SelectionStart != After.SelectionStart || Before.SelectionEnd != After.SelectionEnd ||
         Before.Text != After.Text))
        Out.push_back({Change::Kind::SelectionChanged, Box, State::Count, false, 0, 0, {}});
}

} // namespace

// Adds Object and then its visible descendants, a parent before its children. A control that is
// hidden drops out of the snapshot and is new again when it returns.
void ChangeTracker::Collect(const TControl* Object, Snapshot& Into) const
{
    Into.Objects.push_back(Object);
    Into.States[Object] = StatesOf(Object);
    Into.Names[Object] = NameOf(Object);
    if (const TEdit* Box = TextBoxOf(Object)) {
        const ByteSelection Selection{Box->CaretPosition(), Box->SelStart(), Box->SelLength()};
        const auto Known = FLast.Selections.find(Object);
        const auto Before = FLast.Texts.find(Object);
        // Counting characters means passing over the text, so an unchanged box reuses its last
        // TextState. Before is read only when Known was found, which is enough because both maps
        // are filled together.
        const bool Same = Known != FLast.Selections.end() && Known->second == Selection &&
                          Before->second.Text == Box->GetText();
        Into.Texts[Object] = Same ? Before->second : TextOf(*Box);
        Into.Selections[Object] = Selection;
    }
    for (const TControl* Child : ChildrenOf(Object)) Collect(Child, Into);
}

ChangeTracker::Snapshot ChangeTracker::Take() const
{
    Snapshot Now;
    Now.Windows = ChildrenOf(nullptr);
    for (const TControl* Window : Now.Windows) {
        Collect(Window, Now);
        // The cast holds because the children of the root come from Screen's list of forms alone.
        const auto* Form = static_cast<const TForm*>(Window);
        if (!Form->Active()) continue;
        Now.ActiveWindow = Form;
        Now.Focus = Form->ActiveControl();
    }
    return Now;
}

std::vector<Change> ChangeTracker::Changes()
{
    Snapshot Now = Take();
    std::vector<Change> Out;
    // New windows come first, so a client knows a window before it hears of its activation or
    // focus.
    for (const TControl* Window : Now.Windows)
        if (!Contains(FLast.Windows, Window)) Out.push_back({Change::Kind::WindowCreated, Window});
    CompareStates(Now, Out);
    CompareNames(Now, Out);
    CompareFocus(Now, Out);
    // Comes after CompareFocus, so a window that closes while active is reported as deactivated
    // before it is destroyed.
    for (const TControl* Window : FLast.Windows)
        if (!Contains(Now.Windows, Window)) Out.push_back({Change::Kind::WindowDestroyed, Window});
    CompareTexts(Now, Out);
    // Replaced last: Take and each comparison above still read the previous snapshot.
    FLast = std::move(Now);
    return Out;
}

// Every state but the focus and the active window's, which CompareFocus reports in order.
void ChangeTracker::CompareStates(const Snapshot& Now, std::vector<Change>& Out) const
{
    for (const TControl* Object : Now.Objects) {
        const StateSet& States = Now.States.at(Object);
        auto Before = FLast.States.find(Object);
        // An object that has just appeared has no earlier states to differ from; its first ones
        // are not reported as changes.
        if (Before == FLast.States.end()) continue;
        for (std::size_t I = 0; I < static_cast<std::size_t>(State::Count); ++I) {
            const auto S = static_cast<State>(I);
            if (S == State::Focused || S == State::Active || Before->second.Has(S) == States.Has(S)) continue;
            Out.push_back({Change::Kind::StateChanged, Object, S, States.Has(S)});
        }
    }
}

void ChangeTracker::CompareNames(const Snapshot& Now, std::vector<Change>& Out) const
{
    for (const TControl* Object : Now.Objects) {
        const std::string& Name = Now.Names.at(Object);
        const auto Before = FLast.Names.find(Object);
        if (Before != FLast.Names.end() && Before->second != Name)
            Out.push_back({Change::Kind::NameChanged, Object, State::Count, false, 0, 0, Name});
    }
}

void ChangeTracker::CompareFocus(const Snapshot& Now, std::vector<Change>& Out) const
{
    const bool FocusMoved = Now.Focus != FLast.Focus || Now.ActiveWindow != FLast.ActiveWindow;
    // Now.States holds just the objects found this time, so a control that has left the tree gets
    // no further state change.
    if (FocusMoved && FLast.Focus && Now.States.contains(FLast.Focus))
        Out.push_back({Change::Kind::StateChanged, FLast.Focus, State::Focused, false});
    if (Now.ActiveWindow != FLast.ActiveWindow) {
        if (FLast.ActiveWindow && Contains(Now.Windows, FLast.ActiveWindow))
            Out.push_back({Change::Kind::StateChanged, FLast.ActiveWindow, State::Active, false});
        // Unlike the state change above, this is sent even when the window is gone from the
        // screen, so its activation is seen to end.
        if (FLast.ActiveWindow) Out.push_back({Change::Kind::WindowDeactivated, FLast.ActiveWindow});
        if (Now.ActiveWindow) {
            Out.push_back({Change::Kind::StateChanged, Now.ActiveWindow, State::Active, true});
            Out.push_back({Change::Kind::WindowActivated, Now.ActiveWindow});
        }
    }
    // The new focus is reported once its window is active. Moving between controls of two open
    // windows gives Focused off, Active off, deactivated, Active on, activated, Focused on, focus
    // gained.
    if (FocusMoved && Now.Focus) {
        Out.push_back({Change::Kind::StateChanged, Now.Focus, State::Focused, true});
        Out.push_back({Change::Kind::FocusGained, Now.Focus});
    }
}

void ChangeTracker::CompareTexts(const Snapshot& Now, std::vector<Change>& Out) const
{
    for (const TControl* Box : Now.Objects) {
        auto After = Now.Texts.find(Box);
        auto Before = FLast.Texts.find(Box);
        // Only a box in both snapshots is compared, so the text of a new box is not reported as
        // inserted.
        if (After != Now.Texts.end() && Before != FLast.Texts.end())
            CompareText(Box, Before->second, After->second, Out);
    }
}

} // namespace vcl::a11y

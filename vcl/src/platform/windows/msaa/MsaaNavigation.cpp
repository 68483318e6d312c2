// The layer's headers come before the system's, whose macros (CreateWindow) would meet its names.
#include "accessibility/Accessible.h"

#include "platform/windows/msaa/MsaaNavigation.h"
#include "platform/windows/msaa/MsaaTranslation.h"

#include <algorithm>
#include <limits>
#include <oleacc.h>

namespace vcl::msaa {
namespace {

// Hidden controls are dropped but the rest keep their tree order, which Navigate relies on for
// first, last, next and previous. The list is flat, so the one after a panel is the panel's own
// first shown child.
std::vector<const TControl*> ShownElements(const TControl& Form)
{
    std::vector<const TControl*> Shown = ElementsOf(&Form);
    std::erase_if(Shown, [](const TControl* C) { return !a11y::StatesOf(C).Has(a11y::State::Showing); });
    return Shown;
}

TPoint Middle(const TControl* Object)
{
    const TRect R = a11y::ExtentsOf(Object);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// How far Candidate lies from From in Direction; none when it lies elsewhere.
long long Distance(TPoint From, TPoint Candidate, long Direction)
{
    const long long Dx = Candidate.X - From.X, Dy = Candidate.Y - From.Y;
    // Only the sign along the asked axis decides. For NAVDIR_RIGHT, a candidate at Dx 10, Dy 40 is
    // ahead and scores 100 + 1600 = 1700, so one at Dx 30, Dy 0, with 900, beats it.
    const bool Ahead = (Direction == NAVDIR_LEFT && Dx < 0) || (Direction == NAVDIR_RIGHT && Dx > 0) ||
                       (Direction == NAVDIR_UP && Dy < 0) || (Direction == NAVDIR_DOWN && Dy > 0);
    // The maximum stands for "elsewhere": the strict comparison in Nearest can never accept it,
    // and a Direction that matches no axis ends here too.
    return Ahead ? Dx * Dx + Dy * Dy : std::numeric_limits<long long>::max();
}

const TControl* Nearest(const std::vector<const TControl*>& Shown, const TControl* From, long Direction)
{
    const TControl* Best = nullptr;
    long long BestDistance = std::numeric_limits<long long>::max();
    for (const TControl* Candidate : Shown) {
        // From is given the current best, which the strict comparison below refuses, so it is
        // never its own neighbour. On equal distances the earlier element in tree order stays.
        const long long D =
            Candidate == From ? BestDistance : Distance(Middle(From), Middle(Candidate), Direction);
        if (D < BestDistance) {
            Best = Candidate;
            BestDistance = D;
        }
    }
    return Best;
}

} // namespace

const TControl* Navigate(const TControl& Form, const TControl* From, long Direction)
{
    const std::vector<const TControl*> Shown = ShownElements(Form);
    if (Direction == NAVDIR_FIRSTCHILD || Direction == NAVDIR_LASTCHILD) {
        if (From != &Form || Shown.empty()) return nullptr;
        return Direction == NAVDIR_FIRSTCHILD ? Shown.front() : Shown.back();
    }
    // The form is not in its own list, so it has no siblings or neighbours to lead to.
    if (From == &Form) return nullptr;
    // A From that is hidden or belongs to another form is not found and leads nowhere.
    const auto At = std::ranges::find(Shown, From);
    if (At == Shown.end()) return nullptr;
    if (Direction == NAVDIR_NEXT) return At + 1 == Shown.end() ? nullptr : *(At + 1);
    if (Direction == NAVDIR_PREVIOUS) return At == Shown.begin() ? nullptr : *(At - 1);
    return Nearest(Shown, From, Direction);
}

} // namespace vcl::msaa

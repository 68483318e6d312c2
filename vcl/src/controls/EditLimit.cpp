// How much an edit box holds: what the user types or pastes past its limit is cut to the
// characters that fit, and the box beeps. The program's own text is not cut. The limit counts
// code points, as the classic box counts its characters; the cut falls between clusters.
#include "controls/EditText.h"
#include "platform/Display.h"
#include "system/Graphemes.h"
#include "system/Utf8.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {

// The longest start of Text, in whole clusters, that has at most Room code points.
std::string_view FirstCharacters(std::string_view Text, std::size_t Room)
{
    std::size_t End = 0;
    for (std::size_t Next = 0; End < Text.size(); End = Next) {
        Next = vcl::NextCluster(Text, End);
        const std::size_t Count = vcl::CharacterCount(Text.substr(End, Next - End));
        if (Count > Room) break;
        Room -= Count;
    }
    return Text.substr(0, End);
}

} // namespace

void TEdit::SetMaxLength(int Value)
{
    FMaxLength = std::max(Value, 0);
}

std::size_t TEdit::Limit() const
{
    return static_cast<std::size_t>(FMaxLength > 0 ? std::min(FMaxLength, DefaultMaxLength)
                                                   : DefaultMaxLength);
}

bool TEdit::ReplaceWithin(std::size_t From, std::size_t To, std::string_view Typed)
{
    const std::string Clean = vcl::SingleLine(Typed);
    const std::string_view Held = FModel->Text();
    From = std::min(From, Held.size());
    To = std::clamp(To, From, Held.size());
    const std::size_t Kept = vcl::CharacterCount(Held) - vcl::CharacterCount(Held.substr(From, To - From));
    const std::string_view Fits = FirstCharacters(Clean, Limit() > Kept ? Limit() - Kept : 0);
    if (Fits.size() < Clean.size()) Application->Display().Beep();
    // A text refused whole leaves the selection as it was.
    if (Fits.empty() && !Clean.empty()) return false;
    FModel->Replace(From, To, Fits);
    return Fits.size() == Clean.size();
}

bool TEdit::ReplaceSelectionWithin(std::string_view Typed)
{
    return ReplaceWithin(FModel->SelStart(), FModel->SelEnd(), Typed);
}

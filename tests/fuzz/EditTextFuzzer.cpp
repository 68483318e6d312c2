// Random edits of an edit box's text model: every operation with any positions, including
// ones outside the text or inside a character, and any text, including control characters and
// invalid UTF-8. The invariants hold after every step.
#include "EditInvariants.h"
#include "Require.h"
#include "controls/EditText.h"
#include "system/Graphemes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

namespace {

constexpr std::size_t MaxTextPiece = 64;

// A position near the text (before, inside, just past or far past its end).
std::size_t Position(FuzzedDataProvider& Input, const vcl::EditText& Model)
{
    return Input.ConsumeIntegralInRange<std::size_t>(0, Model.Text().size() + 8);
}

void CheckMovement(const vcl::EditText& Model, std::size_t Moved)
{
    fuzz::Require(Moved <= Model.Text().size() && vcl::IsClusterBoundary(Model.Text(), Moved),
                  "a caret movement lands outside the text or inside a grapheme cluster");
}

void Step(FuzzedDataProvider& Input, vcl::EditText& Model)
{
    switch (Input.ConsumeIntegralInRange(0, 12)) {
    case 0:
        return Model.SetText(Input.ConsumeRandomLengthString(MaxTextPiece));
    case 1: {
        std::size_t From = Position(Input, Model);
        std::size_t To = Position(Input, Model);
        return Model.Replace(From, To, Input.ConsumeRandomLengthString(MaxTextPiece));
    }
    case 2:
        return Model.ReplaceSelection(Input.ConsumeRandomLengthString(MaxTextPiece));
    case 3:
        return Model.MoveCaret(Position(Input, Model), Input.ConsumeBool());
    case 4: {
        std::size_t From = Position(Input, Model);
        return Model.Select(From, Position(Input, Model));
    }
    case 5:
        return Model.SelectAll();
    case 6:
        return Model.DeleteBackward();
    case 7:
        return Model.DeleteForward();
    case 8:
        return Model.SelectWordAt(Position(Input, Model));
    case 9:
        return CheckMovement(Model, Model.ClusterLeft(Position(Input, Model)));
    case 10:
        return CheckMovement(Model, Model.ClusterRight(Position(Input, Model)));
    case 11:
        return CheckMovement(Model, Model.WordLeft(Position(Input, Model)));
    default:
        return CheckMovement(Model, Model.WordRight(Position(Input, Model)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    FuzzedDataProvider Input(Data, Size);
    vcl::EditText Model;
    while (Input.remaining_bytes() > 0) {
        Step(Input, Model);
        fuzz::CheckEditState(Model.Text(), Model.Caret(), Model.SelStart(), Model.SelEnd());
    }
    return 0;
}

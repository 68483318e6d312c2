// org.a11y.atspi.Text and org.a11y.atspi.EditableText, on edit boxes. Offsets count
// characters; an end of -1 is the end of the text.
#include "accessibility/AccessibleText.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/atspi/AtspiCodes.h"
#include "platform/linux/atspi/AtspiInterfaces.h"
#include "vcl/Forms.h"

#include <systemd/sd-bus.h>

#include <optional>

namespace vcl::atspi {
namespace {

// These numbers arrive from the caller as the second argument of the three text-by-offset methods,
// so they have to keep the protocol's values.
constexpr std::uint32_t CharBoundary = 0;
constexpr std::uint32_t WordStart = 1;
constexpr std::uint32_t WordEnd = 2;
constexpr std::uint32_t LineStart = 5;

// Dereferences without a check: it relies on the find callback having accepted the path for this
// interface before a handler runs.
TEdit& BoxOf(sd_bus_message* Call, void* Owner)
{
    return *a11y::TextBoxOf(ObjectOf(Call, Owner));
}

// The boundary kinds of GetTextAtOffset and its neighbours, as units of the model.
a11y::TextUnit UnitOfBoundary(std::uint32_t Kind)
{
    if (Kind == CharBoundary) return a11y::TextUnit::Character;
    if (Kind == WordStart || Kind == WordEnd) return a11y::TextUnit::Word;
    // Any kind not named above, 3 for example, falls through to a line instead of being refused.
    return a11y::TextUnit::Line;
}

// The granularities of GetStringAtOffset: character, word, then sentence, line and
// paragraph, all one line here.
a11y::TextUnit UnitOfGranularity(std::uint32_t Granularity)
{
    if (Granularity == 0) return a11y::TextUnit::Character;
    if (Granularity == 1) return a11y::TextUnit::Word;
    return a11y::TextUnit::Line;
}

// Screen coordinates (Kind 0), or the form's client coordinates.
TRect InCoordinates(const TEdit& Box, TRect R, std::uint32_t Kind)
{
    // R has to come in as screen coordinates. With the form at (100, 50), a rectangle with edges
    // 110, 60, 150, 80 becomes 10, 10, 50, 30 for a nonzero Kind.
    if (Kind == 0) return R;
    const TRect Form = a11y::ExtentsOf(Box.ParentForm());
    return {R.Left - Form.Left, R.Top - Form.Top, R.Right - Form.Left, R.Bottom - Form.Top};
}

// The reply carries a position and a size where TRect holds edges: 10, 10, 50, 30 goes out as 10,
// 10, 40, 20.
int ReplyRect(sd_bus_message* Call, const TRect& R)
{
    return sd_bus_reply_method_return(Call, "iiii", R.Left, R.Top, R.Width(), R.Height());
}

// S must have been computed from this same Text, since its bounds are both used for the cut and
// sent along. The temporary string lives until the whole call has returned, so its pointer stays
// valid while the reply is built.
int ReplySpan(sd_bus_message* Call, const std::string& Text, a11y::CharacterSpan S)
{
    return sd_bus_reply_method_return(Call, "sii", a11y::Characters(Text, S.Start, S.End).c_str(), S.Start,
                                      S.End);
}

// GetTextAtOffset and its neighbours: Step -1 the unit before, 0 the one at, 1 the one after.
template <int Step> int TextByBoundary(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Kind = 0;
    // A negative return is enough on failure: sd-bus turns it into an error reply to the caller.
    // The other handlers rely on this too.
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Kind); R < 0) return R;
    // One copy of the text serves both the search for the unit and the cut, so the two cannot
    // disagree.
    const std::string Text = BoxOf(Call, Owner).GetText();
    return ReplySpan(Call, Text, a11y::UnitAt(Text, Offset, UnitOfBoundary(Kind), Step));
}

// The second argument is numbered differently from that of TextByBoundary: 2 is a line here but a
// word there, so the two mappings cannot be merged.
int GetStringAtOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Granularity = 0;
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Granularity); R < 0) return R;
    const std::string Text = BoxOf(Call, Owner).GetText();
    return ReplySpan(Call, Text, a11y::UnitAt(Text, Offset, UnitOfGranularity(Granularity)));
}

// A property getter gets a path instead of a call, hence ObjectAt, and only appends its value to
// Reply; sd-bus sends the message itself.
int CharacterCount(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
                   sd_bus_error*)
{
    return sd_bus_message_append(Reply, "i",
                                 a11y::CharacterCount(a11y::TextBoxOf(ObjectAt(Path, Owner))->GetText()));
}

int CaretOffset(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
                sd_bus_error*)
{
    return sd_bus_message_append(Reply, "i", a11y::TextOf(*a11y::TextBoxOf(ObjectAt(Path, Owner))).Caret);
}

// Needs the text as well as the call, because an end of -1 can only be resolved against its
// length: 0 and -1 on five characters give 0 to 5. Span is left as it was when reading fails.
int ReadRange(sd_bus_message* Call, const std::string& Text, a11y::CharacterSpan& Span)
{
    std::int32_t From = 0;
    std::int32_t To = 0;
    if (int R = sd_bus_message_read(Call, "ii", &From, &To); R < 0) return R;
    Span = a11y::SpanIn(Text, From, To);
    return 0;
}

int GetText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const std::string Text = BoxOf(Call, Owner).GetText();
    a11y::CharacterSpan Span;
    if (int R = ReadRange(Call, Text, Span); R < 0) return R;
    return sd_bus_reply_method_return(Call, "s", a11y::Characters(Text, Span.Start, Span.End).c_str());
}

int SetCaretOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    if (int R = sd_bus_message_read(Call, "i", &Offset); R < 0) return R;
    // An empty selection at Offset is how the caret is moved, so a selection the user had is given
    // up.
    a11y::SelectCharacters(BoxOf(Call, Owner), Offset, Offset);
    return sd_bus_reply_method_return(Call, "b", true);
}

int GetCharacterAtOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    if (int R = sd_bus_message_read(Call, "i", &Offset); R < 0) return R;
    // Where there is no character at Offset, the caller gets 0 as the code point, not an error.
    const std::optional<char32_t> Character = a11y::CharacterAt(BoxOf(Call, Owner).GetText(), Offset);
    return sd_bus_reply_method_return(Call, "i", static_cast<std::int32_t>(Character.value_or(0)));
}

// The arguments stay unread, as the answer does not depend on them.
int NoAttributeValue(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "s", "");
}

int NoAttributes(sd_bus_message* Call, void*, sd_bus_error*)
{
    // For an array, sd-bus takes the number of entries before the entries themselves, so this 0 is
    // an empty dictionary.
    return sd_bus_reply_method_return(Call, "a{ss}", 0);
}

// The whole text is one run without attributes.
int AttributeRun(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    // The first 0 is the dictionary's entry count and the second the start of the run; five
    // characters give an empty dictionary, 0 and 5. Two methods with different arguments share
    // this handler, which works because it reads none of them.
    return sd_bus_reply_method_return(Call, "a{ss}ii", 0, 0,
                                      a11y::CharacterCount(BoxOf(Call, Owner).GetText()));
}

int CharacterExtents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    // The box is measured on the screen first, and only the finished rectangle is moved into the
    // coordinates asked for.
    return ReplyRect(Call, InCoordinates(Box, a11y::CharacterExtents(Box, Offset), Kind));
}

int RangeExtents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Start = 0;
    std::int32_t End = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iiu", &Start, &End, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    return ReplyRect(Call, InCoordinates(Box, a11y::RangeExtents(Box, Start, End), Kind));
}

int OffsetAtPoint(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iiu", &X, &Y, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    // Converting an empty rectangle yields the offset between the two systems: zero for the
    // screen, and (-100, -50) for a form at (100, 50). Taking it away again turns the client point
    // (10, 10) into the screen point (110, 60).
    const TRect Origin = InCoordinates(Box, {}, Kind);
    // Widened before the sign changes, because negating the smallest 32-bit value would overflow.
    const TPoint Screen = a11y::Shifted({X, Y}, -static_cast<std::int64_t>(Origin.Left),
                                        -static_cast<std::int64_t>(Origin.Top));
    return sd_bus_reply_method_return(Call, "i", a11y::OffsetAtPoint(Box, Screen));
}

int NSelections(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    // Equal ends mean a bare caret, which does not count as a selection.
    return sd_bus_reply_method_return(Call, "i", T.SelectionStart != T.SelectionEnd ? 1 : 0);
}

int GetSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    // An index other than 0, or a box with only a caret, is answered with the empty range 0, 0 and
    // not with an error.
    if (Index != 0 || T.SelectionStart == T.SelectionEnd) return sd_bus_reply_method_return(Call, "ii", 0, 0);
    return sd_bus_reply_method_return(Call, "ii", T.SelectionStart, T.SelectionEnd);
}

// The box has one selection: adding or setting it replaces the one there is.
int AddSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    TEdit& Box = BoxOf(Call, Owner);
    a11y::CharacterSpan Span;
    if (int R = ReadRange(Call, Box.GetText(), Span); R < 0) return R;
    a11y::SelectCharacters(Box, Span.Start, Span.End);
    return sd_bus_reply_method_return(Call, "b", true);
}

int SetSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    if (Index != 0) return sd_bus_reply_method_return(Call, "b", false);
    // The index has been consumed, so the call's read position now stands at the start and end,
    // which AddSelection reads next. Reading the index is therefore required before this step,
    // even though only 0 is accepted.
    return AddSelection(Call, Owner, nullptr);
}

int RemoveSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    const a11y::TextState T = a11y::TextOf(Box);
    if (Index != 0 || T.SelectionStart == T.SelectionEnd) return sd_bus_reply_method_return(Call, "b", false);
    // Collapsing the selection onto the caret drops the highlight but keeps the text and the
    // caret's place.
    a11y::SelectCharacters(Box, T.Caret, T.Caret);
    return sd_bus_reply_method_return(Call, "b", true);
}

// Each input signature must match what its handler reads in total: the "iii" of SetSelection is
// one index read there and two offsets read in AddSelection. sd-bus keeps pointing at the table
// after registration, so it needs static storage.
const sd_bus_vtable TextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", CharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", CaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", SetCaretOffset, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", TextByBoundary<-1>, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", TextByBoundary<0>, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", TextByBoundary<1>, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", NoAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", AttributeRun, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", NoAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", NoAttributes, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", AttributeRun, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", CharacterExtents, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", RangeExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", OffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", NSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", AddSelection, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", RemoveSelection, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", SetSelection, 0),
    SD_BUS_VTABLE_END,
};

// Edits from assistive technology are the user's: within the box's limit, one step of its
// undo, and refused while the box cannot take input.
int SetTextContents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    // Text points into the message and is valid only as long as Call is.
    const char* Text = nullptr;
    if (int R = sd_bus_message_read(Call, "s", &Text); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    return sd_bus_reply_method_return(
        Call, "b", a11y::ReplaceCharacters(Box, 0, a11y::CharacterCount(Box.GetText()), Text));
}

int InsertText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Position = 0;
    const char* Text = nullptr;
    std::int32_t Length = 0;
    if (int R = sd_bus_message_read(Call, "isi", &Position, &Text, &Length); R < 0) return R;
    // An empty range at Position makes the replacement an insertion. Length counts characters, not
    // bytes, so 2 takes "hé" from "héllo"; a negative Length takes the whole string.
    return sd_bus_reply_method_return(
        Call, "b",
        a11y::ReplaceCharacters(BoxOf(Call, Owner), Position, Position,
                                Length < 0 ? std::string(Text) : a11y::Characters(Text, 0, Length)));
}

// Copy, cut and delete: the range given, through the box's own clipboard commands.
template <void (TEdit::*Command)()> int RangeCommand(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    TEdit& Box = BoxOf(Call, Owner);
    a11y::CharacterSpan Span;
    if (int R = ReadRange(Call, Box.GetText(), Span); R < 0) return R;
    // Copying is the one command here that leaves the text alone, so it is allowed in a box that
    // cannot take input, and its reply is empty where the others return a boolean.
    const bool Copies = Command == &TEdit::CopyToClipboard;
    // Tested before the selection changes, so that a refused call leaves the user's selection as
    // it was.
    if (!Copies && !Box.Usable()) return sd_bus_reply_method_return(Call, "b", false);
    // The clipboard commands take no range and work on the selection, so the range has to be
    // selected first.
    a11y::SelectCharacters(Box, Span.Start, Span.End);
    (Box.*Command)();
    if (Copies) return sd_bus_reply_method_return(Call, "");
    return sd_bus_reply_method_return(Call, "b", true);
}

int PasteText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Position = 0;
    if (int R = sd_bus_message_read(Call, "i", &Position); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    if (!Box.Usable()) return sd_bus_reply_method_return(Call, "b", false);
    // With nothing selected at Position, the paste inserts there and replaces no text.
    a11y::SelectCharacters(Box, Position, Position);
    Box.PasteFromClipboard();
    return sd_bus_reply_method_return(Call, "b", true);
}

// The output signatures follow the replies of RangeCommand: empty for CopyText, a boolean for the
// other two that use it. Changing one side means changing the other.
const sd_bus_vtable EditableTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", SetTextContents, 0),
    SD_BUS_METHOD("InsertText", "isi", "b", InsertText, 0),
    SD_BUS_METHOD("CopyText", "ii", "", RangeCommand<&TEdit::CopyToClipboard>, 0),
    SD_BUS_METHOD("CutText", "ii", "b", RangeCommand<&TEdit::CutToClipboard>, 0),
    SD_BUS_METHOD("DeleteText", "ii", "b", RangeCommand<&TEdit::ClearSelection>, 0),
    SD_BUS_METHOD("PasteText", "i", "b", PasteText, 0),
    SD_BUS_VTABLE_END,
};

} // namespace

// Passes on the result of AddInterfaces, so a failure there reaches the caller as a negative
// value.
int RegisterText(sd_bus* Bus, Bridge& Owner)
{
    return AddInterfaces(
        Bus, Owner, {{"org.a11y.atspi.Text", TextTable}, {"org.a11y.atspi.EditableText", EditableTextTable}});
}

} // namespace vcl::atspi

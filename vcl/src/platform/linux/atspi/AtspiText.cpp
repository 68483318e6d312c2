// org.a11y.atspi.Text and org.a11y.atspi.EditableText, on edit boxes. Offsets count
// characters; an end of -1 is the end of the text.
#include "accessibility/AccessibleText.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/atspi/AtspiCodes.h"
#include "platform/linux/atspi/AtspiInterfaces.h"
#include "system/Utf8.h"
#include "vcl/Forms.h"

#include <systemd/sd-bus.h>

#include <algorithm>

namespace vcl::atspi {
namespace {

constexpr std::uint32_t CharBoundary = 0;
constexpr std::uint32_t WordStart = 1;
constexpr std::uint32_t WordEnd = 2;
constexpr std::uint32_t LineStart = 5;

TEdit& BoxOf(sd_bus_message* Call, void* Owner)
{
    return *a11y::TextBoxOf(ObjectOf(Call, Owner));
}

struct Span
{
    int Start;
    int End;
};

bool IsBlank(const a11y::TextState& T, int Offset)
{
    return a11y::Characters(T.Text, Offset, Offset + 1) == " ";
}

// The unit of the given boundary kind around Offset: a character, a word with the blanks
// after it, or (for sentences and lines) the whole single line.
Span UnitAt(const a11y::TextState& T, int Offset, std::uint32_t Kind)
{
    const int Count = a11y::CharacterCount(T.Text);
    Offset = std::clamp(Offset, 0, Count);
    if (Kind == CharBoundary) return {Offset, std::min(Offset + 1, Count)};
    if (Kind != WordStart && Kind != WordEnd) return {0, Count};
    int Start = Offset;
    while (Start > 0 && !IsBlank(T, Start - 1)) --Start;
    int End = Offset;
    while (End < Count && !IsBlank(T, End)) ++End;
    while (End < Count && IsBlank(T, End)) ++End;
    return {Start, End};
}

// Screen coordinates (Kind 0), or the form's client coordinates.
TRect InCoordinates(const TEdit& Box, TRect R, std::uint32_t Kind)
{
    if (Kind == 0) return R;
    const TRect Form = a11y::ExtentsOf(Box.ParentForm());
    return {R.Left - Form.Left, R.Top - Form.Top, R.Right - Form.Left, R.Bottom - Form.Top};
}

int ReplyRect(sd_bus_message* Call, const TRect& R)
{
    return sd_bus_reply_method_return(Call, "iiii", R.Left, R.Top, R.Width(), R.Height());
}

int ReplySpan(sd_bus_message* Call, const a11y::TextState& T, Span S)
{
    return sd_bus_reply_method_return(Call, "sii", a11y::Characters(T.Text, S.Start, S.End).c_str(), S.Start,
                                      S.End);
}

// GetTextAtOffset and its neighbours: Step -1 the unit before, 0 the one at, 1 the one after.
template <int Step> int TextByBoundary(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Kind); R < 0) return R;
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    Span S = UnitAt(T, Offset, Kind);
    if (Step < 0) S = S.Start > 0 ? UnitAt(T, S.Start - 1, Kind) : Span{0, 0};
    const int Count = a11y::CharacterCount(T.Text);
    if (Step > 0) S = S.End < Count ? UnitAt(T, S.End, Kind) : Span{Count, Count};
    return ReplySpan(Call, T, S);
}

int GetStringAtOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Granularity = 0;
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Granularity); R < 0) return R;
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    // Granularities: character, word, then sentence, line and paragraph, all one line here.
    return ReplySpan(Call, T,
                     UnitAt(T, Offset,
                            Granularity == 0   ? CharBoundary
                            : Granularity == 1 ? WordStart
                                               : 5));
}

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

int ReadRange(sd_bus_message* Call, const a11y::TextState& T, int& Start, int& End)
{
    std::int32_t From = 0;
    std::int32_t To = 0;
    if (int R = sd_bus_message_read(Call, "ii", &From, &To); R < 0) return R;
    const int Count = a11y::CharacterCount(T.Text);
    Start = std::clamp(From, 0, Count);
    End = To < 0 ? Count : std::clamp(To, Start, Count);
    return 0;
}

int GetText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    int Start = 0;
    int End = 0;
    if (int R = ReadRange(Call, T, Start, End); R < 0) return R;
    return sd_bus_reply_method_return(Call, "s", a11y::Characters(T.Text, Start, End).c_str());
}

int SetCaretOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    if (int R = sd_bus_message_read(Call, "i", &Offset); R < 0) return R;
    a11y::SelectCharacters(BoxOf(Call, Owner), Offset, Offset);
    return sd_bus_reply_method_return(Call, "b", true);
}

int GetCharacterAtOffset(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    if (int R = sd_bus_message_read(Call, "i", &Offset); R < 0) return R;
    const std::string Character = a11y::Characters(BoxOf(Call, Owner).GetText(), Offset, Offset + 1);
    return sd_bus_reply_method_return(
        Call, "i", Character.empty() ? 0 : static_cast<std::int32_t>(DecodeAt(Character, 0)));
}

int NoAttributeValue(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "s", "");
}

int NoAttributes(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "a{ss}", 0);
}

// The whole text is one run without attributes.
int AttributeRun(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "a{ss}ii", 0, 0,
                                      a11y::CharacterCount(BoxOf(Call, Owner).GetText()));
}

int CharacterExtents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Offset = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iu", &Offset, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    return ReplyRect(Call, InCoordinates(Box, a11y::CharacterExtents(Box, Offset), Kind));
}

int RangeExtents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Start = 0;
    std::int32_t End = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iiu", &Start, &End, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    const TRect First = a11y::CharacterExtents(Box, Start);
    const TRect Last = a11y::CharacterExtents(Box, std::max(Start, End - 1));
    return ReplyRect(Call, InCoordinates(Box, {First.Left, First.Top, Last.Right, Last.Bottom}, Kind));
}

int OffsetAtPoint(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iiu", &X, &Y, &Kind); R < 0) return R;
    const TEdit& Box = BoxOf(Call, Owner);
    const TRect Origin = InCoordinates(Box, {}, Kind);
    X -= Origin.Left;
    Y -= Origin.Top;
    return sd_bus_reply_method_return(Call, "i", a11y::OffsetAtPoint(Box, {X, Y}));
}

int NSelections(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    return sd_bus_reply_method_return(Call, "i", T.SelectionStart != T.SelectionEnd ? 1 : 0);
}

int GetSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    const a11y::TextState T = a11y::TextOf(BoxOf(Call, Owner));
    if (Index != 0 || T.SelectionStart == T.SelectionEnd) return sd_bus_reply_method_return(Call, "ii", 0, 0);
    return sd_bus_reply_method_return(Call, "ii", T.SelectionStart, T.SelectionEnd);
}

// The box has one selection: adding or setting it replaces the one there is.
int AddSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    TEdit& Box = BoxOf(Call, Owner);
    int Start = 0;
    int End = 0;
    if (int R = ReadRange(Call, a11y::TextOf(Box), Start, End); R < 0) return R;
    a11y::SelectCharacters(Box, Start, End);
    return sd_bus_reply_method_return(Call, "b", true);
}

int SetSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    if (Index != 0) return sd_bus_reply_method_return(Call, "b", false);
    return AddSelection(Call, Owner, nullptr);
}

int RemoveSelection(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    const a11y::TextState T = a11y::TextOf(Box);
    if (Index != 0 || T.SelectionStart == T.SelectionEnd) return sd_bus_reply_method_return(Call, "b", false);
    a11y::SelectCharacters(Box, T.Caret, T.Caret);
    return sd_bus_reply_method_return(Call, "b", true);
}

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

// Edits from assistive technology change the box as the program's own code would; a box that
// cannot take input now refuses them.
bool Editable(const TEdit& Box)
{
    return Box.Usable();
}

int SetTextContents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const char* Text = nullptr;
    if (int R = sd_bus_message_read(Call, "s", &Text); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    if (!Editable(Box)) return sd_bus_reply_method_return(Call, "b", false);
    a11y::ReplaceCharacters(Box, 0, a11y::CharacterCount(Box.GetText()), Text);
    return sd_bus_reply_method_return(Call, "b", true);
}

int InsertText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Position = 0;
    const char* Text = nullptr;
    std::int32_t Length = 0;
    if (int R = sd_bus_message_read(Call, "isi", &Position, &Text, &Length); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    if (!Editable(Box)) return sd_bus_reply_method_return(Call, "b", false);
    const int Count = a11y::CharacterCount(Text);
    a11y::ReplaceCharacters(Box, Position, Position,
                            a11y::Characters(Text, 0, Length < 0 ? Count : std::min(Length, Count)));
    return sd_bus_reply_method_return(Call, "b", true);
}

// Copy, cut and delete: the range given, through the box's own clipboard commands.
template <void (TEdit::*Command)()> int RangeCommand(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    TEdit& Box = BoxOf(Call, Owner);
    int Start = 0;
    int End = 0;
    if (int R = ReadRange(Call, a11y::TextOf(Box), Start, End); R < 0) return R;
    const bool Copies = Command == &TEdit::CopyToClipboard;
    if (!Copies && !Editable(Box)) return sd_bus_reply_method_return(Call, "b", false);
    a11y::SelectCharacters(Box, Start, End);
    (Box.*Command)();
    if (Copies) return sd_bus_reply_method_return(Call, "");
    return sd_bus_reply_method_return(Call, "b", true);
}

int PasteText(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Position = 0;
    if (int R = sd_bus_message_read(Call, "i", &Position); R < 0) return R;
    TEdit& Box = BoxOf(Call, Owner);
    if (!Editable(Box)) return sd_bus_reply_method_return(Call, "b", false);
    a11y::SelectCharacters(Box, Position, Position);
    Box.PasteFromClipboard();
    return sd_bus_reply_method_return(Call, "b", true);
}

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

int RegisterText(sd_bus* Bus, Bridge& Owner)
{
    return AddInterfaces(
        Bus, Owner, {{"org.a11y.atspi.Text", TextTable}, {"org.a11y.atspi.EditableText", EditableTextTable}});
}

} // namespace vcl::atspi

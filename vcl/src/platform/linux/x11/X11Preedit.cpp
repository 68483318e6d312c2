/*
 * Keeps a copy of the input method's pre-edit text, its feedback marks and the caret, and hands
 * each changed state on as UTF-8. Xlib calls the static callbacks with the object's address as
 * client data, and these pass to End, Draw or MoveCaret, which edit the copy in characters. Each
 * of them finishes in Report, which converts to byte offsets and drops repeats. Text and marks
 * must stay equally long and the caret within the text, since Report indexes by them unchecked.
 */
#include "platform/linux/x11/X11Preedit.h"

#include "system/Utf8.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace vcl {

namespace {

// The characters the server marks as the segment it converts (reverse or highlight): from the
// first so marked to the end of its run.
std::pair<std::size_t, std::size_t> SegmentOf(const std::vector<XIMFeedback>& Feedback)
{
    const auto Marked = [](XIMFeedback F) { return (F & (XIMReverse | XIMHighlight)) != 0; };
    const auto First = std::find_if(Feedback.begin(), Feedback.end(), Marked);
    // With nothing marked, both ends equal the feedback's size, which gives an empty segment at
    // the end of the text.
    const auto End = std::find_if_not(First, Feedback.end(), Marked);
    return {static_cast<std::size_t>(First - Feedback.begin()),
            static_cast<std::size_t>(End - Feedback.begin())};
}

} // namespace

std::u32string CharactersOf(const XIMText& Text)
{
    std::u32string Result;
    if (Text.encoding_is_wchar) {
        if (!Text.string.wide_char) return Result;
        for (unsigned short I = 0; I < Text.length && Text.string.wide_char[I]; ++I)
            Result.push_back(static_cast<char32_t>(Text.string.wide_char[I]));
        return Result;
    }
    if (!Text.string.multi_byte) return Result;
    std::mbstate_t State{};
    const char* Next = Text.string.multi_byte;
    std::size_t Left = std::strlen(Next);
    while (Left > 0) {
        wchar_t Wide = 0;
        const std::size_t Used = std::mbrtowc(&Wide, Next, Left, &State);
        // Errors and incomplete sequences come back as (size_t)-1 and -2, both larger than Left,
        // so decoding stops there and keeps the characters already read.
        if (Used == 0 || Used > Left) break;
        Result.push_back(static_cast<char32_t>(Wide));
        Next += Used;
        Left -= Used;
    }
    return Result;
}

X11Preedit::X11Preedit(ChangeHandler OnChange)
    : FOnChange(std::move(OnChange)), FStart{reinterpret_cast<XPointer>(this), OnStart},
      FDone{reinterpret_cast<XPointer>(this), OnDone}, FDraw{reinterpret_cast<XPointer>(this), OnDraw},
      FCaretMoved{reinterpret_cast<XPointer>(this), OnCaret}
{
}

XVaNestedList X11Preedit::Callbacks()
{
    return XVaCreateNestedList(0, XNPreeditStartCallback, &FStart, XNPreeditDoneCallback, &FDone,
                               XNPreeditDrawCallback, &FDraw, XNPreeditCaretCallback, &FCaretMoved, nullptr);
}

void X11Preedit::End()
{
    // Also run at the start of a pre-edit, so nothing left from an earlier one survives into it.
    FText.clear();
    FFeedback.clear();
    FCaret = 0;
    Report();
}

// The pre-edit may grow without a bound the program sets (-1).
Bool X11Preedit::OnStart(XIC, XPointer Self, XPointer)
{
    reinterpret_cast<X11Preedit*>(Self)->End();
    return -1;
}

Bool X11Preedit::OnDone(XIC, XPointer Self, XPointer)
{
    reinterpret_cast<X11Preedit*>(Self)->End();
    return True;
}

Bool X11Preedit::OnDraw(XIC, XPointer Self, XPointer Call)
{
    reinterpret_cast<X11Preedit*>(Self)->Draw(*reinterpret_cast<XIMPreeditDrawCallbackStruct*>(Call));
    return True;
}

Bool X11Preedit::OnCaret(XIC, XPointer Self, XPointer Call)
{
    reinterpret_cast<X11Preedit*>(Self)->MoveCaret(*reinterpret_cast<XIMPreeditCaretCallbackStruct*>(Call));
    return True;
}

// Characters [chg_first, chg_first + chg_length) are replaced by the text sent, if any; a
// text with no string only changes the feedback of the characters from chg_first on.
void X11Preedit::Draw(const XIMPreeditDrawCallbackStruct& Change)
{
    // Both numbers come from the server and are clamped to the text held: with 5 characters, a
    // first of 4 and a length of 3 replace just the last one.
    const std::size_t First = std::min(static_cast<std::size_t>(std::max(Change.chg_first, 0)), FText.size());
    const std::size_t Length =
        std::min(static_cast<std::size_t>(std::max(Change.chg_length, 0)), FText.size() - First);
    const XIMText* Sent = Change.text;
    const bool HasString = Sent && (Sent->encoding_is_wchar ? Sent->string.wide_char != nullptr
                                                            : Sent->string.multi_byte != nullptr);
    if (Sent && !HasString) {
        for (std::size_t I = 0; I < Sent->length && First + I < FFeedback.size(); ++I)
            if (Sent->feedback) FFeedback[First + I] = Sent->feedback[I];
    } else {
        // A null text inserts nothing, so this branch then only deletes the range.
        const std::u32string Inserted = Sent ? CharactersOf(*Sent) : std::u32string();
        // Sized by the characters decoded, not by the length sent, so that marks and text stay in
        // step; characters without feedback count as underlined.
        std::vector<XIMFeedback> Marks(Inserted.size(), XIMUnderline);
        if (Sent && Sent->feedback)
            for (std::size_t I = 0; I < Marks.size() && I < Sent->length; ++I) Marks[I] = Sent->feedback[I];
        FText.replace(First, Length, Inserted);
        FFeedback.erase(FFeedback.begin() + static_cast<std::ptrdiff_t>(First),
                        FFeedback.begin() + static_cast<std::ptrdiff_t>(First + Length));
        FFeedback.insert(FFeedback.begin() + static_cast<std::ptrdiff_t>(First), Marks.begin(), Marks.end());
    }
    // Clamped only now, because the caret refers to the text after the change.
    FCaret = std::min(static_cast<std::size_t>(std::max(Change.caret, 0)), FText.size());
    Report();
}

void X11Preedit::MoveCaret(XIMPreeditCaretCallbackStruct& Move)
{
    switch (Move.direction) {
    case XIMForwardChar:
        FCaret = std::min(FCaret + 1, FText.size());
        break;
    case XIMBackwardChar:
        FCaret = FCaret > 0 ? FCaret - 1 : 0;
        break;
    case XIMLineStart:
        FCaret = 0;
        break;
    case XIMLineEnd:
        FCaret = FText.size();
        break;
    case XIMAbsolutePosition:
        FCaret = std::min(static_cast<std::size_t>(std::max(Move.position, 0)), FText.size());
        break;
    default:
        break;
    }
    // The server reads the resulting position back from the structure, also after a direction not
    // handled above, which leaves the caret in place.
    Move.position = static_cast<int>(FCaret);
    Report();
}

void X11Preedit::Report()
{
    Composition Now;
    std::vector<std::size_t> Bytes; // the byte where each character starts, and the end
    for (const char32_t Code : FText) {
        Bytes.push_back(Now.Text.size());
        AppendUtf8(Now.Text, Code);
    }
    // The extra entry lets a caret or segment end stand after the last character: for "aé" the
    // offsets are 0, 1, 3, and caret 2 becomes byte 3.
    Bytes.push_back(Now.Text.size());
    Now.Caret = Bytes[FCaret];
    const auto [SegmentFirst, SegmentEnd] = SegmentOf(FFeedback);
    Now.SegmentStart = Bytes[SegmentFirst];
    Now.SegmentEnd = Bytes[SegmentEnd];
    if (Now == FReported) return;
    // Stored before the handler runs, so a change reported from inside it is compared with this
    // state.
    FReported = Now;
    FOnChange(Now);
}

} // namespace vcl

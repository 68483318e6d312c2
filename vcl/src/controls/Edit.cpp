/*
 * Runs a single-line text box over four helpers: a model with the text, selection and caret, an
 * undo record, an input method's pre-edit, and a measurer that turns byte offsets into pixel
 * columns. Keys, typing, mouse and clipboard change the model and then go through Edited, which
 * offers the selection, scrolls, restarts the caret and repaints. FScroll is the number of pixels
 * of text hidden at the left. While a pre-edit is active, measuring and painting use the text with
 * it spliced in at the caret, though the model doesn't hold it yet.
 */
#include "accessibility/Description.h"
#include "classes/PropertyTable.h"
#include "controls/EditComposition.h"
#include "controls/EditMenu.h"
#include "controls/EditText.h"
#include "controls/EditUndo.h"
#include "controls/TextColumns.h"
#include "forms/DisplayParts.h"
#include "forms/FormWindow.h"
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "platform/Display.h"
#include "platform/Translations.h"
#include "system/Utf8.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner), FModel(std::make_unique<vcl::EditText>()),
      FComposition(std::make_unique<vcl::EditComposition>()), FUndo(std::make_unique<vcl::EditUndo>()),
      FColumns(std::make_unique<vcl::TextColumns>())
{
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit()
{
    // The blink timer's callback holds this box, so it must not outlive it.
    StopBlink();
}

AnsiString TEdit::GetText() const
{
    return FModel->Text();
}

void TEdit::SetText(const AnsiString& Value)
{
    // Text set by the program starts a new history, even when it equals the text already there.
    FUndo->Clear();
    if (Value == FModel->Text()) return;
    FModel->SetText(Value);
    FScroll = 0;
    Edited();
}

int TEdit::SelStart() const
{
    return static_cast<int>(FModel->SelStart());
}

int TEdit::SelLength() const
{
    return static_cast<int>(FModel->SelEnd() - FModel->SelStart());
}

AnsiString TEdit::SelText() const
{
    return FModel->SelectedText();
}

int TEdit::CaretPosition() const
{
    return static_cast<int>(FModel->Caret());
}

void TEdit::SelectAll()
{
    FModel->SelectAll();
    Edited();
}

void TEdit::SetSelection(int Anchor, int Caret)
{
    // Negative positions count as 0; the cast to an unsigned type would otherwise make them huge.
    FModel->Select(static_cast<std::size_t>(std::max(Anchor, 0)),
                   static_cast<std::size_t>(std::max(Caret, 0)));
    Edited();
}

void TEdit::ClearSelection()
{
    FUndo->Record(*FModel, vcl::EditUndo::Step::Other, [this] { FModel->ReplaceSelection({}); });
    Edited();
}

bool TEdit::CanUndo() const
{
    return FUndo->CanUndo();
}

void TEdit::Undo()
{
    FUndo->Undo(*FModel);
    Edited();
}

void TEdit::ClearUndo()
{
    FUndo->Clear();
}

void TEdit::CopyToClipboard()
{
    vcl::DisplayClipboard* Clipboard = vcl::ProgramClipboard();
    // With nothing selected, the clipboard keeps what it has.
    if (Clipboard && FModel->HasSelection()) Clipboard->SetClipboardText(FModel->SelectedText());
}

void TEdit::CutToClipboard()
{
    CopyToClipboard();
    ClearSelection();
}

void TEdit::PasteFromClipboard()
{
    vcl::DisplayClipboard* Clipboard = vcl::ProgramClipboard();
    if (!Clipboard) return;
    if (std::optional<std::string> Pasted = Clipboard->ClipboardText()) {
        FUndo->Record(*FModel, vcl::EditUndo::Step::Other, [&] { ReplaceSelectionWithin(*Pasted); });
        Edited();
    }
}

bool TEdit::ReplaceAsUser(std::size_t From, std::size_t To, std::string_view Inserted)
{
    bool Whole = false;
    // Whole gets its value inside the recorded change, so this relies on Record running it before
    // returning.
    FUndo->Record(*FModel, vcl::EditUndo::Step::Other, [&] { Whole = ReplaceWithin(From, To, Inserted); });
    Edited();
    return Whole;
}

void TEdit::PastePrimary(int At)
{
    vcl::DisplayClipboard* Clipboard = vcl::ProgramClipboard();
    if (!Clipboard) return;
    std::optional<std::string> Pasted = Clipboard->PrimaryText();
    if (!Pasted) return;
    FUndo->Record(*FModel, vcl::EditUndo::Step::Other, [&] {
        // Moving the caret without extending drops the selection, so the text goes in where the
        // user clicked instead of replacing what was selected. The move is part of the recorded
        // change.
        FModel->MoveCaret(static_cast<std::size_t>(At), false);
        ReplaceSelectionWithin(*Pasted);
    });
    Edited();
}

void TEdit::OfferSelection()
{
    // An empty selection withdraws nothing: the text offered last stays on offer. Edited calls
    // this after every caret move, so text that was already offered isn't sent again.
    if (!FModel->HasSelection()) return;
    std::string Selected = FModel->SelectedText();
    if (Selected == FOffered) return;
    FOffered = Selected;
    if (auto* Clipboard = vcl::ProgramClipboard()) Clipboard->SetPrimaryText(Selected);
}

void TEdit::Edited()
{
    OfferSelection();
    // Scrolling comes before TellCaret, which works out the caret's place from FScroll.
    ScrollToCaret();
    // The caret blinks while the box is its form's focus; it shows while the form is active.
    if (TForm* Form = ParentForm(); Form && Form->ActiveControl() == this) {
        RestartBlink();
        TellCaret();
    }
    Invalidate();
}

namespace {
// The classic caret blink rate.
constexpr std::chrono::milliseconds BlinkInterval{530};
// Inside the two-pixel sunken border, one more pixel to the text.
constexpr int Border = 2;
constexpr int TextMargin = 1;
} // namespace

TRect TEdit::TextArea() const
{
    // The default box of 121 by 21 has its text area from 3,2 to 118,19, which is 115 by 17.
    return ClientRect().Inflate(-(Border + TextMargin), -Border);
}

void TEdit::RestartBlink()
{
    // Ends the earlier timer, so only one runs, and shows the caret at once: it stays visible
    // while the user types or moves.
    StopBlink();
    FCaretOn = true;
    FBlinkTimer = Application->SetTimer(
        BlinkInterval,
        [this] {
            // This timer has fired, so its number is forgotten before RestartBlink could try to
            // kill it. RestartBlink also turns the caret on, which is why the wanted state is
            // worked out first and put back afterwards.
            FBlinkTimer = 0;
            bool On = !FCaretOn;
            RestartBlink();
            FCaretOn = On;
            Invalidate();
        },
        this);
}

void TEdit::StopBlink()
{
    // Application may be null here, for instance when a box is destroyed late; the state is reset
    // all the same.
    if (FBlinkTimer != 0 && Application) Application->KillTimer(FBlinkTimer);
    FBlinkTimer = 0;
    FCaretOn = false;
}

const vcl::TextColumns& TEdit::Columns() const
{
    // The one measurer is used for both cases and is asked again at each call, so a reference kept
    // from an earlier call follows the latest text measured.
    if (FComposition->Active())
        FColumns->Measure(Font(), FComposition->Shown(FModel->Text(), FModel->Caret()));
    else
        FColumns->Measure(Font(), FModel->Text());
    return *FColumns;
}

std::size_t TEdit::ShownCaret() const
{
    // The pre-edit's caret counts from its own start: with the model's caret at 5 and the
    // pre-edit's at 3, the caret shows at byte 8 of the spliced text.
    return FModel->Caret() + (FComposition->Active() ? FComposition->Current().Caret : 0);
}

void TEdit::ScrollToCaret()
{
    const vcl::TextColumns& Measured = Columns();
    // One pixel is kept back for the caret's own line at the far right, and Room never falls below
    // 1, however narrow the box.
    int Room = std::max(TextArea().Width() - 1, 1);
    int Caret = Measured.XOf(ShownCaret());
    // Scrolls just far enough to show the caret. In the default box Room is 114, so a caret at
    // column 200 moves FScroll from 0 to 86, and one that then goes to column 50 brings it back to
    // 50.
    if (Caret - FScroll > Room) FScroll = Caret - Room;
    if (Caret < FScroll) FScroll = Caret;
    // After a deletion this pulls the text back, leaving no needless gap at the right: a text 150
    // wide with a Room of 114 allows a scroll of 36 at most.
    FScroll = std::clamp(FScroll, 0, std::max(Measured.Width() - Room, 0));
}

int TEdit::ColumnOf(std::size_t Byte) const
{
    return TextArea().Left - FScroll + Columns().XOf(Byte);
}

std::optional<std::size_t> TEdit::ByteShownAt(int X) const
{
    const vcl::TextColumns& Measured = Columns();
    // Worked out in a wider type so that an extreme X can't overflow. Unlike ByteAt, which looks
    // for the nearest position, this gives no answer for a point outside the text.
    const long long Column = static_cast<long long>(X) - TextArea().Left + FScroll;
    if (Column < 0 || Column >= Measured.Width()) return std::nullopt;
    return Measured.ByteShownAt(static_cast<int>(Column));
}

int TEdit::ByteAt(int X) const
{
    // Undoes the sum in ColumnOf: with the text area at 3 and 86 pixels scrolled away, a click at
    // 53 is column 136.
    return static_cast<int>(Columns().ByteNear(X - TextArea().Left + FScroll));
}

std::vector<vcl::TextSpan> TEdit::SelectionSpans(std::string_view Shown) const
{
    const std::size_t From = FModel->SelStart();
    const std::size_t To = FModel->SelEnd();
    // Without shaping the selected bytes lie side by side, so a single span from start to end is
    // enough.
    if (!vcl::NeedsShaping(Shown)) return {{Columns().XOf(From), Columns().XOf(To)}};
    return vcl::FontEngine::Instance().Spans(Font(), Shown, From, To);
}

// Only the characters that show are drawn, with those whose glyphs may reach into the box
// from either side, so a long text costs no more to paint than a short one. Text that needs
// shaping is drawn whole, as it was measured (the canvas skips the glyphs outside the box):
// a part of it may join or order differently from the whole. The selection is painted span
// by span, each the selected glyphs side by side: in mixed text the selected part of each
// run of one direction.
void TEdit::Paint(TCanvas& Canvas)
{
    TRect Box = ClientRect();
    Canvas.DrawSunkenEdge(Box);
    Canvas.FillRect(Box.Inflate(-Border, -Border), Enabled() ? Color() : clBtnFace);
    // From here on, coordinates count from the corner of the text area, which is why Y and XOf add
    // no border.
    vcl::ChildPaintScope Scope(Canvas, TextArea());
    const vcl::TextColumns& Measured = Columns();
    // Kept in a named string because Current is only a view of it and is used until the end of the
    // painting.
    const std::string ComposedText =
        FComposition->Active() ? FComposition->Shown(FModel->Text(), FModel->Caret()) : std::string();
    const std::string_view Current = FComposition->Active() ? std::string_view(ComposedText) : FModel->Text();
    const int Height = Canvas.TextHeight();
    const int Y = (TextArea().Height() - Height) / 2;
    // Named, not bound: lambdas may not capture structured bindings on every compiler used here.
    const auto Shown = Measured.BytesWithin(FScroll - Height, FScroll + TextArea().Width() + Height);
    const std::size_t First = Shown.first;
    const std::size_t Last = Shown.second;
    auto XOf = [&](std::size_t Byte) { return Measured.XOf(Byte) - FScroll; };
    const bool Whole = vcl::NeedsShaping(Current);
    // Origin is where the canvas's origin lies, in the box's text area.
    auto DrawShown = [&](TPoint Origin, TColor Ink) {
        // Taking Origin away puts the glyphs on the same pixels in a nested scope. Text starting
        // at -6 is drawn at -46 inside a selection whose left is 40, so the highlighted copy
        // covers the plain one exactly.
        const int Top = Y - Origin.Y;
        if (Whole) return Canvas.TextOut(-FScroll - Origin.X, Top, Current, Ink);
        if (First < Last)
            Canvas.TextOut(XOf(First) - Origin.X, Top, Current.substr(First, Last - First), Ink);
    };
    DrawShown({0, 0}, Enabled() ? Font().Color : clGrayText);
    bool HasFocus = Focused();
    // The selection stays in the model without the focus, but is shown only with it.
    if (HasFocus && FModel->HasSelection())
        for (const vcl::TextSpan& Span : SelectionSpans(Current)) {
            const TRect Selected{Span.Left - FScroll, Y, Span.Right - FScroll, Y + Height};
            Canvas.FillRect(Selected, clHighlight);
            vcl::ChildPaintScope Inside(Canvas, Selected);
            DrawShown({Selected.Left, Selected.Top}, clHighlightText);
        }
    // Painted over the text already drawn, so the converting segment's colours win; the caret
    // comes last, on top of both.
    if (FComposition->Active()) FComposition->Paint(Canvas, XOf, FModel->Caret(), Y, Height);
    if (HasFocus && FCaretOn) {
        int X = XOf(ShownCaret());
        Canvas.Line(X, Y, X, Y + Height, clWindowText);
    }
}

bool TEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    vcl::EditText& M = *FModel;
    const bool Ctrl = Shift.Contains(ssCtrl);
    const bool Extend = Shift.Contains(ssShift);
    // While a pre-edit is active these keys count as handled, so Enter doesn't also press the
    // form's default button.
    if (FComposition->Active() && (Key == VK_RETURN || Key == VK_ESCAPE)) return true;
    switch (Key) {
    case VK_LEFT:
        // A plain arrow key first collapses a selection to the end it points to: with bytes 2 to 6
        // selected, Left puts the caret at 2 and Right at 6, wherever it was. With Ctrl or Shift
        // the move starts from the caret.
        if (M.HasSelection() && !Extend && !Ctrl)
            M.MoveCaret(M.SelStart(), false);
        else
            M.MoveCaret(Ctrl ? M.WordLeft(M.Caret()) : M.ClusterLeft(M.Caret()), Extend);
        break;
    case VK_RIGHT:
        if (M.HasSelection() && !Extend && !Ctrl)
            M.MoveCaret(M.SelEnd(), false);
        else
            M.MoveCaret(Ctrl ? M.WordRight(M.Caret()) : M.ClusterRight(M.Caret()), Extend);
        break;
    case VK_HOME:
        M.MoveCaret(0, Extend);
        break;
    case VK_END:
        M.MoveCaret(M.Text().size(), Extend);
        break;
    case VK_BACK:
        FUndo->Record(M, vcl::EditUndo::Step::Deleting, [&M] { M.DeleteBackward(); });
        break;
    case VK_DELETE:
        // The clipboard commands and Undo return from here without reaching the Edited below,
        // because those that change the text call it themselves.
        if (Extend) return CutToClipboard(), true;
        FUndo->Record(M, vcl::EditUndo::Step::Deleting, [&M] { M.DeleteForward(); });
        break;
    case VK_INSERT:
        if (Extend) return PasteFromClipboard(), true;
        if (Ctrl) return CopyToClipboard(), true;
        return false;
    case 'A':
        // A letter without Ctrl is reported as not handled; typed characters arrive through
        // TextInput instead.
        if (!Ctrl) return false;
        M.SelectAll();
        break;
    case 'C':
        if (!Ctrl) return false;
        return CopyToClipboard(), true;
    case 'X':
        if (!Ctrl) return false;
        return CutToClipboard(), true;
    case 'V':
        if (!Ctrl) return false;
        return PasteFromClipboard(), true;
    case 'Z':
        if (!Ctrl) return false;
        return Undo(), true;
    case VK_F10:
        if (!Extend) return false;
        [[fallthrough]];
    case VK_APPS:
        // A key press brings no mouse position, so the menu opens at the middle of the box.
        return vcl::OpenEditMenu(*this, {Width() / 2, Height() / 2}), true;
    default:
        return false;
    }
    Edited();
    return true;
}

bool TEdit::TextInput(std::string_view Typed)
{
    FUndo->Record(*FModel, vcl::EditUndo::Step::Typing, [&] { ReplaceSelectionWithin(Typed); });
    Edited();
    return true;
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int, int Clicks)
{
    if (Button == mbMiddle) return PastePrimary(ByteAt(X));
    if (Button != mbLeft) return;
    std::size_t At = static_cast<std::size_t>(ByteAt(X));
    // A double click selects a word and starts no drag, so a small movement before the release
    // can't change the selection.
    if (Clicks >= 2) {
        FModel->SelectWordAt(At);
    } else {
        FModel->MoveCaret(At, Shift.Contains(ssShift));
        FSelecting = true;
    }
    Edited();
}

void TEdit::MouseMove(TShiftState, int X, int)
{
    if (!FSelecting) return;
    // Extending keeps the end fixed where the press put it, and the caret follows the mouse.
    FModel->MoveCaret(static_cast<std::size_t>(ByteAt(X)), true);
    Edited();
}

void TEdit::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbLeft) FSelecting = false;
    if (Button == mbRight) vcl::OpenEditMenu(*this, {X, Y});
}

void TEdit::CompositionChanged(const vcl::Composition& Preedit)
{
    // Read before Set changes the state: only the first pre-edit of a composition may remove the
    // selection, and later updates find it gone.
    const bool Starting = !FComposition->Active();
    if (!FComposition->Set(Preedit)) return;
    // The pre-edit takes the selection's place, as typing would.
    if (Starting && FModel->HasSelection()) FModel->ReplaceSelection({});
    Edited();
}

void TEdit::TellCaret()
{
    const TForm* Form = ParentForm();
    vcl::DisplayTextInput* Input = vcl::ProgramTextInput();
    if (!Form || !Form->Window() || !Input) return;
    const TPoint Origin = FormOrigin();
    const TRect Area = TextArea();
    // The caret is reported in the form's coordinates as a strip one pixel wide. For a default box
    // at 10,20 with the caret at column 200 and a scroll of 86, X is 10 + 3 + 200 - 86 = 127, and
    // the strip runs from 22 to 39.
    const int X = Origin.X + Area.Left + Columns().XOf(ShownCaret()) - FScroll;
    Input->SetTextInputCaret(Form->Window()->Surface,
                             {X, Origin.Y + Area.Top, X + 1, Origin.Y + Area.Bottom});
}

namespace {
// A box whose layout names an input method has the user's own switched on while it has the
// focus; any other leaves it as the user set it.
void WantInputMethod(const TEdit& Box, bool On)
{
    const TForm* Form = Box.ParentForm();
    vcl::DisplayTextInput* Input = vcl::ProgramTextInput();
    if (!Form || !Form->Window() || !Input || Box.ImeName.empty()) return;
    // The method is named before it is asked for, so the request that follows concerns the one the
    // layout wants.
    if (On) Input->SetInputMethodName(Form->Window()->Surface, Box.ImeName);
    Input->SetInputMethodWanted(Form->Window()->Surface, On);
}
} // namespace

void TEdit::DoEnter(bool Keyboard)
{
    // Arriving by keyboard selects everything, ready to be typed over; with the mouse, the press
    // itself places the caret.
    if (Keyboard) FModel->SelectAll();
    TWinControl::DoEnter(Keyboard);
    WantInputMethod(*this, true);
    Edited();
}

void TEdit::DoExit()
{
    FSelecting = false;
    StopBlink();
    // An unfinished pre-edit was never part of the model, so dropping it leaves the box's text as
    // it was.
    FComposition->Clear();
    WantInputMethod(*this, false);
    vcl::DisplayTextInput* Input = vcl::ProgramTextInput();
    if (const TForm* Form = ParentForm(); Form && Form->Window() && Input)
        Input->EndTextInput(Form->Window()->Surface);
    TWinControl::DoExit();
    Invalidate();
}

namespace {

// Enter, as the user would press it in the box: the form passes it on to its default button.
void PressEnter(TControl& Box)
{
    TForm* Form = Box.ParentForm();
    // The event needs the window's surface to be delivered, so on a form that has no window yet
    // nothing happens.
    if (!Form || !Form->Window()) return;
    vcl::Event Enter;
    Enter.Type = vcl::Event::Kind::Key;
    Enter.Surface = Form->Window()->Surface;
    Enter.Key = VK_RETURN;
    Form->DispatchEvent(Enter);
}

} // namespace

void TEdit::DescribeAccessible(vcl::a11y::Description& Into) const
{
    using vcl::a11y::State;
    // The inherited description comes first, so the role set below replaces whatever it chose.
    TWinControl::DescribeAccessible(Into);
    Into.Role = vcl::a11y::Role::Text;
    Into.NamedByLabel = true;
    Into.States.Set(State::Editable);
    Into.States.Set(State::SingleLine);
    Into.States.Set(State::SelectableText);
    Into.Actions.push_back({"activate", vcl::Translated("Presses Enter in the box"), false, PressEnter});
}

const vcl::PropertyTable& TEdit::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TWinControl::ClassProperties(),
        {
            StringProperty<TEdit>("Text", [](TEdit& C, const std::string& V) { C.Text = V; }),
            IntegerProperty<TEdit>("MaxLength", [](TEdit& C, int V) { C.SetMaxLength(V); }),
        });
    return Table;
}

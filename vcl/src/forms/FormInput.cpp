// How a form hands on the input its window receives: keys to the focus, to its buttons and
// to mnemonics; the mouse to the control under it, or to the one that holds it.
#include "forms/FormWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <cctype>

namespace {

TShiftState ShiftOf(unsigned Modifiers)
{
    TShiftState Shift;
    if (Modifiers & vcl::ModShift) Shift << ssShift;
    if (Modifiers & vcl::ModCtrl) Shift << ssCtrl;
    if (Modifiers & vcl::ModAlt) Shift << ssAlt;
    return Shift;
}

TMouseButton ButtonOf(int Button)
{
    // Every number other than 2 and 3 counts as the left button.
    return Button == 2 ? mbMiddle : Button == 3 ? mbRight : mbLeft;
}

// Visits a container before its contents, siblings in insertion order rather than tab order, and
// stops at the first control that Test accepts.
template <class Visit> bool AnyControl(const TWinControl& Container, const Visit& Test)
{
    for (int I = 0; I < Container.ControlCount(); ++I) {
        TControl* Control = Container.Controls(I);
        if (Test(*Control)) return true;
        if (auto* Inner = dynamic_cast<TWinControl*>(Control); Inner && AnyControl(*Inner, Test)) return true;
    }
    return false;
}

} // namespace

void TForm::DispatchEvent(const vcl::Event& E)
{
    using Kind = vcl::Event::Kind;
    // These concern the window itself and are handled even while the form is disabled: behind a
    // modal form it must still repaint and follow its size and density.
    switch (E.Type) {
    case Kind::FocusIn:
        if (Enabled())
            SetActive(true);
        else
            BringModalFormForward();
        return;
    case Kind::FocusOut:
        SetActive(false);
        return;
    case Kind::Expose:
        InvalidateRect(E.Area);
        return;
    case Kind::Resize:
        FollowDisplayedSize(E.Width, E.Height);
        return;
    case Kind::Density:
        FollowDensity(E.PixelsPerInch, E.Area);
        return;
    default:
        break;
    }
    // From here on it is input, which a disabled form drops; a press on it brings the modal form
    // forward instead.
    if (!Enabled()) {
        if (E.Type == Kind::MouseDown) BringModalFormForward();
        return;
    }
    switch (E.Type) {
    case Kind::Key:
        RouteKey(static_cast<WORD>(E.Key), ShiftOf(E.Modifiers), E.Text);
        return;
    case Kind::Text:
        if (TControl* Focus = InputTarget(FActiveControl)) Focus->TextInput(E.Text);
        return;
    case Kind::Compose:
        if (FActiveControl) FActiveControl->CompositionChanged(E.Preedit);
        return;
    case Kind::Close:
        Close();
        return;
    default:
        RouteMouse(E);
        return;
    }
}

void TForm::BringModalFormForward() const
{
    for (int I = Screen->FormCount() - 1; I >= 0; --I) {
        TForm* Form = Screen->Forms(I);
        // Of nested modal forms, the outer one is disabled by the inner one's scope, so the
        // Enabled test picks the one that is waiting for input.
        if (Form->Modal() && Form->Visible() && Form->Enabled() && Form->FWindow) {
            Application->Display().ActivateSurface(Form->FWindow->Surface);
            return;
        }
    }
}

void TForm::RouteKey(WORD Key, TShiftState Shift, const std::string& Typed)
{
    const bool Ctrl = Shift.Contains(ssCtrl);
    if (Shift.Contains(ssAlt) && !Ctrl) {
        PressMnemonic(Key);
        return;
    }
    if (Key == VK_TAB && !Ctrl) return SelectNext(!Shift.Contains(ssShift));
    TControl* Focus = InputTarget(FActiveControl);
    // The focused control has first refusal, so one that uses Return or Escape itself keeps it
    // from the default and cancel buttons.
    if (Focus && Focus->KeyDown(Key, Shift)) return;
    if (Key == VK_RETURN && !Ctrl) {
        // A focused button takes Return ahead of the default one. The cast of a null Focus is
        // null, so without a focus the default button is sought.
        auto* Button = dynamic_cast<TButton*>(Focus);
        if (!Button) Button = FindButton(&TButton::Default);
        if (Button) Button->Click();
        return;
    }
    if (Key == VK_ESCAPE) {
        if (TButton* Button = FindButton(&TButton::Cancel)) Button->Click();
        return;
    }
    if (Typed.empty() || Ctrl) return;
    if (Focus && Focus->TextInput(Typed)) return;
    // A character the focus has no use for works as a mnemonic even without Alt.
    PressMnemonic(Key);
}

bool TForm::PressMnemonic(unsigned Letter)
{
    if (!std::isalnum(static_cast<int>(Letter))) return false;
    TControl* Target = nullptr;
    AnyControl(*this, [&](TControl& Control) {
        // Unusable controls are passed over, so a letter shared with a hidden control still
        // reaches the visible one.
        if (Control.Usable() && Control.Mnemonic() == Letter) Target = &Control;
        return Target != nullptr;
    });
    return Target && Target->MnemonicPressed();
}

// Role names the flag to look for, so one search serves both Default and Cancel. A disabled button
// is skipped in favour of the next one with the flag.
TButton* TForm::FindButton(bool TButton::*Role) const
{
    TButton* Found = nullptr;
    AnyControl(*this, [&](TControl& Control) {
        auto* Button = dynamic_cast<TButton*>(&Control);
        if (Button && Button->*Role && Button->Usable()) Found = Button;
        return Found != nullptr;
    });
    return Found;
}

void TForm::RouteMouse(const vcl::Event& E)
{
    using Kind = vcl::Event::Kind;
    // The control that was pressed keeps the mouse until the release, even outside its bounds, so
    // its coordinates can be negative: an event at X 40 for a control at 50 arrives as -10.
    TControl* Target = InputTarget(FCapture ? FCapture : ControlAt({E.X, E.Y}));
    // Released first: the click it may cause can run a nested modal loop.
    if (E.Type == Kind::MouseUp) FCapture = nullptr;
    if (!Target) return;
    TPoint Origin = Target->FormOrigin();
    int X = E.X - Origin.X;
    int Y = E.Y - Origin.Y;
    TShiftState Shift = ShiftOf(E.Modifiers);
    switch (E.Type) {
    case Kind::MouseDown:
        // The focus moves before MouseDown, so the control handles the press already focused;
        // false tells it that the keyboard was not used.
        if (auto* Focusable = dynamic_cast<TWinControl*>(Target); Focusable && Focusable->CanFocus())
            FocusControl(Focusable, false);
        // Set before the handler runs: if that disables the control, ControlDisabled can take the
        // capture away again.
        FCapture = Target;
        Target->MouseDown(ButtonOf(E.Button), Shift, X, Y, E.Clicks);
        return;
    case Kind::MouseMove:
        Target->MouseMove(Shift, X, Y);
        return;
    case Kind::MouseUp:
        Target->MouseUp(ButtonOf(E.Button), Shift, X, Y);
        return;
    default:
        return;
    }
}

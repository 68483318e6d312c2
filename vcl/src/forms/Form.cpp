/*
 * Carries a form from creation through showing, modal running, focus and scaling to the end of its
 * window. A form has no window until Show first needs one, and hiding keeps that window for the
 * next time. Only the outer size is stored; client sizes are worked out through the frame of the
 * border style. ShowModal runs a nested message loop until ModalResult is set, with the other
 * forms disabled meanwhile. The active control and the mouse capture are plain pointers to
 * controls, which ControlRemoved must clear.
 */
#include "accessibility/Description.h"
#include "classes/PropertyTable.h"
#include "forms/FormSize.h"
#include "forms/FormWindow.h"
#include "forms/FrameMetrics.h"
#include "forms/Scaling.h"
#include "platform/Display.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cstdlib>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), FCurrentPPI(Screen->PixelsPerInch())
{
    TControl::SetVisible(false);
    // Being in this list is what counts as alive: the message loop and ModalScope find forms only
    // here.
    Screen->FForms.push_back(this);
}

TForm::~TForm()
{
    DestroyWindow();
    std::erase(Screen->FForms, this);
}

void TForm::SetBorderStyle(TBorderStyle Value)
{
    // Read under the old frame and set again under the new one, so the client area survives the
    // change. With a client width of 300, going from a frame of 8 to one of 4 takes Width from 308
    // to 304. BorderStyle and ClientWidth may therefore be set in either order.
    int W = ClientWidth();
    int H = ClientHeight();
    FBorderStyle = Value;
    SetClientWidth(W);
    SetClientHeight(H);
}

void TForm::DescribeAccessible(vcl::a11y::Description& Into) const
{
    using vcl::a11y::Role;
    using vcl::a11y::State;
    // A form is no stop in a tab order: it is focusable as a window, not as a control.
    TControl::DescribeAccessible(Into);
    Into.Role = Alert ? Role::Alert : FModal || FBorderStyle == bsDialog ? Role::Dialog : Role::Frame;
    Into.States.Set(State::Active, FActive);
    Into.States.Set(State::Modal, FModal);
    Into.States.Set(State::Resizable, FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin);
}

int TForm::ClientWidth() const
{
    // A form narrower than its frame has a client width of 0, not a negative one.
    return std::max(Width() - vcl::FrameFor(FBorderStyle).Horizontal(), 0);
}

int TForm::ClientHeight() const
{
    return std::max(Height() - vcl::FrameFor(FBorderStyle).Vertical(), 0);
}

void TForm::SetClientWidth(int Value)
{
    SetWidth(Value + vcl::FrameFor(FBorderStyle).Horizontal());
}

void TForm::SetClientHeight(int Value)
{
    SetHeight(Value + vcl::FrameFor(FBorderStyle).Vertical());
}

void TForm::TextChanged()
{
    if (FWindow) Application->Display().SetCaption(FWindow->Surface, Caption);
}

namespace {

// The application's icon as window managers take it; made when the first window needs it.
const vcl::IconImage& WindowIcon()
{
    static const vcl::IconImage Image = [] {
        const TIcon& Icon = Application->Icon();
        return vcl::IconImage{Icon.Width(), Icon.Height(), Icon.Argb()};
    }();
    return Image;
}

} // namespace

void TForm::CreateWindow()
{
    // A form without a window may have missed a change of density. It catches up before its size
    // is read; as FWindow is still null, this only rescales the layout.
    if (FCurrentPPI != Screen->PixelsPerInch()) FollowDensity(Screen->PixelsPerInch(), {});
    const TSize Size =
        vcl::BoundedClientSize({ClientWidth(), ClientHeight()}, Application->Display().ScreenSize());
    // Written back so that the form's layout and its surface agree on the size.
    SetClientWidth(Size.cx);
    SetClientHeight(Size.cy);
    vcl::SurfaceSpec Look;
    Look.Caption = Caption;
    // The main window stands for the application on task bars, as the classic platform's
    // application window does.
    if (this == Application->MainForm()) Look.IconName = Application->Title;
    Look.Bounds = Bounds(Left(), Top(), Size.cx, Size.cy);
    Look.Dialog = FModal || FBorderStyle == bsDialog;
    Look.Sizeable = vcl::IsSizeable(FBorderStyle);
    Look.CloseBox = FBorderIcons.Contains(biSystemMenu);
    Look.MinimizeBox = Look.CloseBox && FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog;
    Look.MaximizeBox = Look.CloseBox && FBorderIcons.Contains(biMaximize) && Look.Sizeable;
    // Look holds only a pointer, which stays valid because the image is static. An empty icon is
    // left out.
    if (!WindowIcon().Argb.empty()) Look.Icon = &WindowIcon();
    if (FModal || FBorderStyle == bsDialog) {
        TForm* Opener = Screen->ActiveForm() ? Screen->ActiveForm() : Application->MainForm();
        if (Opener && Opener != this && Opener->FWindow) Look.Owner = Opener->FWindow->Surface;
    }
    FWindow = std::make_unique<vcl::FormWindow>();
    FWindow->Surface = Application->Display().CreateSurface(Look);
    FWindow->Client = Size;
    // Everything starts dirty, so the first PaintPending paints the whole client area.
    FWindow->Dirty = ClientArea();
}

void TForm::DestroyWindow()
{
    if (!FWindow) return;
    Application->Display().DestroySurface(FWindow->Surface);
    FWindow.reset();
}

void TForm::Show()
{
    // The order matters: painting needs a window and a visible form, and it comes before
    // ShowSurface so that the window appears with its contents already drawn.
    if (!FWindow) CreateWindow();
    TControl::SetVisible(true);
    if (!FActiveControl) SelectNext(true);
    PaintPending();
    Application->Display().ShowSurface(FWindow->Surface);
    Application->Display().ActivateSurface(FWindow->Surface);
}

void TForm::Hide()
{
    if (!Visible()) return;
    TControl::SetVisible(false);
    SetActive(false);
    if (FWindow) Application->Display().HideSurface(FWindow->Surface);
}

void TForm::Close()
{
    // A modal form is not hidden here: the result ends the loop in ShowModal, which then hides it.
    if (FModal)
        ModalResult = mrCancel;
    else if (this == Application->MainForm())
        Application->Terminate();
    else
        Hide();
}

namespace {

// Disables every other form for as long as it lives, and gives the focus back to the form
// that had it.
class ModalScope
{
public:
    // The opener is the form with the focus, or, while the focus is on its way back from
    // another modal window, the main form.
    explicit ModalScope(TForm* Modal)
        : FOpener(Screen->ActiveForm() ? Screen->ActiveForm() : Application->MainForm())
    {
        for (int I = 0; I < Screen->FormCount(); ++I) {
            TForm* Form = Screen->Forms(I);
            // Only forms disabled here are remembered. If A opens B modally and B opens C, the
            // inner scope disables B alone, and A stays disabled until B ends too.
            if (Form != Modal && Form->Enabled()) {
                Form->SetEnabled(false);
                FDisabled.push_back(Form);
            }
        }
    }
    ~ModalScope()
    {
        for (TForm* Form : FDisabled)
            if (IsForm(Form)) Form->SetEnabled(true);
        if (IsForm(FOpener) && FOpener->Visible() && FOpener->Window())
            Application->Display().ActivateSurface(FOpener->Window()->Surface);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    // A form may be destroyed while the modal loop runs.
    static bool IsForm(TForm* Form)
    {
        // Compares addresses without following Form, so it may be asked about a destroyed form or
        // null.
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (Screen->Forms(I) == Form) return true;
        return false;
    }

    TForm* FOpener;
    std::vector<TForm*> FDisabled;
};

} // namespace

int TForm::ShowModal()
{
    if (Visible() || FModal) throw EComponentError("Cannot make a visible window modal");
    // Declared before End and so destroyed after it: the form is hidden first, then the others are
    // enabled and the opener is activated. Both also happen when an exception leaves the loop.
    ModalScope Scope(this);
    // Set before Show, because CreateWindow reads it to choose a dialog's look and owner.
    FModal = true;
    ModalResult = mrNone;
    struct EndModal
    {
        TForm& Form;
        ~EndModal()
        {
            Form.Hide();
            Form.FModal = false;
        }
    } End{*this};
    // With no active control, Show selects the first in tab order, so each modal run starts there.
    FActiveControl = nullptr;
    Show();
    while (ModalResult == mrNone) {
        Application->HandleMessage();
        // Ends the nested loop when the program is terminating, but keeps a result that was
        // already chosen.
        if (Application->Terminated() && ModalResult == mrNone) ModalResult = mrCancel;
    }
    return ModalResult;
}

void TForm::SetActive(bool Value)
{
    if (Value == FActive) return;
    FActive = Value;
    if (FActiveControl) FActiveControl->Invalidate();
    if (FActive && !FActiveControl) SelectNext(true);
}

void TForm::FocusControl(TWinControl* Control, bool Keyboard)
{
    // Null is let through and clears the focus; a control that cannot take it, or sits on another
    // form, leaves the focus as it was.
    if (Control == FActiveControl || (Control && (!Control->CanFocus() || Control->ParentForm() != this)))
        return;
    TWinControl* Old = FActiveControl;
    // Changed before the notifications, so DoExit and DoEnter both find the new control active.
    FActiveControl = Control;
    if (Old) Old->DoExit();
    if (Control) Control->DoEnter(Keyboard);
}

std::vector<TWinControl*> TForm::TabList(bool FocusableOnly) const
{
    std::vector<TWinControl*> List;
    auto Collect = [&List, FocusableOnly](const TWinControl& Container, auto& Self) -> void {
        std::vector<TWinControl*> Children;
        for (int I = 0; I < Container.ControlCount(); ++I)
            if (auto* Child = dynamic_cast<TWinControl*>(Container.Controls(I))) Children.push_back(Child);
        std::stable_sort(Children.begin(), Children.end(), [](TWinControl* A, TWinControl* B) {
            // As unsigned, a tab order of -1 becomes the largest value and sorts last. Equal
            // values keep their insertion order.
            return static_cast<unsigned>(A->TabOrder()) < static_cast<unsigned>(B->TabOrder());
        });
        for (TWinControl* Child : Children) {
            if (!FocusableOnly || Child->CanFocus()) List.push_back(Child);
            // The children follow their container directly, and are visited even if it cannot take
            // the focus itself.
            Self(*Child, Self);
        }
    };
    Collect(*this, Collect);
    return List;
}

void TForm::SelectNext(bool Forward)
{
    std::vector<TWinControl*> List = TabList();
    if (List.empty()) return;
    auto Current = std::find(List.begin(), List.end(), FActiveControl);
    std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(List.size());
    // With no current control, going forward starts at -1 and going backward at Count, so the
    // first or the last is chosen.
    std::ptrdiff_t Index = Current == List.end() ? (Forward ? -1 : Count) : Current - List.begin();
    // A remainder can be negative in C++, hence the added Count: of 4 controls, going back from 0
    // gives -1, then 3.
    Index = ((Index + (Forward ? 1 : -1)) % Count + Count) % Count;
    FocusControl(List[static_cast<std::size_t>(Index)], true);
}

void TForm::ControlRemoved(TControl* Control)
{
    // The pointer is dropped without a DoExit, as the control is on its way out.
    if (FActiveControl == Control) FActiveControl = nullptr;
    if (FCapture == Control) FCapture = nullptr;
}

void TForm::ScaleBy(int M, int D)
{
    auto Scale = [M, D](int Value) { return vcl::ScaleRounded(Value, M, D); };
    auto ScaleChildren = [&](TWinControl& Container, auto& Self) -> void {
        for (int I = 0; I < Container.ControlCount(); ++I) {
            TControl* Child = Container.Controls(I);
            Child->SetBounds(Scale(Child->Left()), Scale(Child->Top()), Scale(Child->Width()),
                             Scale(Child->Height()));
            if (!Child->ParentFont()) Child->Font().Height = Scale(Child->Font().Height);
            Child->ScaleContent(M, D);
            if (auto* Inner = dynamic_cast<TWinControl*>(Child)) Self(*Inner, Self);
        }
    };
    // The client size is scaled and the frame added afresh: at 144 to 96, a client width of 400 in
    // a frame of 8 becomes 600, so Width is 608, where scaling 408 would give 612.
    int W = Scale(ClientWidth());
    int H = Scale(ClientHeight());
    Font().Height = Scale(Font().Height);
    ScaleChildren(*this, ScaleChildren);
    SetClientWidth(W);
    SetClientHeight(H);
    NotifyFontChanged();
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    // Waits until the whole layout is read, as its coordinates are in the density it was designed
    // at. Designed at 96 and shown at 144, a Left of 10 becomes 15.
    if (FCurrentPPI != PixelsPerInch) ScaleBy(FCurrentPPI, PixelsPerInch);
}

const vcl::PropertyTable& TForm::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TWinControl::ClassProperties(),
        {
            IntegerProperty<TForm>("ClientWidth", [](TForm& F, int V) { F.SetClientWidth(V); }),
            IntegerProperty<TForm>("ClientHeight", [](TForm& F, int V) { F.SetClientHeight(V); }),
            Property<TForm>(
                "BorderStyle",
                [](const LayoutValue& V) {
                    return AsEnum<TBorderStyle>(
                        V, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
                },
                [](TForm& F, TBorderStyle V) { F.SetBorderStyle(V); }),
            Property<TForm>(
                "BorderIcons",
                [](const LayoutValue& V) {
                    return AsSet<TBorderIcon>(V, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
                },
                [](TForm& F, TBorderIcons V) { F.SetBorderIcons(V); }),
            IntegerProperty<TForm>("PixelsPerInch",
                                   [](TForm& F, int V) {
                                       // Loaded hands this value to ScaleBy as the divisor, so
                                       // zero must not get in.
                                       if (V <= 0) throw EReadError("must be positive");
                                       F.PixelsPerInch = V;
                                   }),
            IntegerProperty<TForm>("TextHeight", [](TForm& F, int V) { F.TextHeight = V; }),
            BooleanProperty<TForm>("OldCreateOrder", [](TForm& F, bool V) { F.OldCreateOrder = V; }),
        });
    return Table;
}

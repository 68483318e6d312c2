// Forms: top-level windows, the application object, the screen, and how a form class and its
// layout are bound together.
#pragma once

#include "vcl/Controls.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {
class Display;
struct Event;
struct FormWindow;
class PopupWindow;
} // namespace vcl

enum class TBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using enum TBorderStyle;

enum class TBorderIcon
{
    biSystemMenu,
    biMinimize,
    biMaximize,
    biHelp
};
using enum TBorderIcon;
using TBorderIcons = Set<TBorderIcon>;

// A top-level window. Its Left, Top, Width and Height are the outer frame's, as the
// window manager will draw it; ClientWidth and ClientHeight are the area inside.
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TModalResult ModalResult = mrNone;
    // Shows the form, runs a nested loop until ModalResult is set, hides the form and
    // returns the result. Every other form of the application is disabled meanwhile.
    virtual int ShowModal();
    bool Modal() const { return FModal; }
    // A message box, which tells rather than asks: screen readers announce it as an alert.
    bool Alert = false;
    void Show();
    void Hide();
    // A close request, as from the window's close box.
    void Close();

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TRect ClientArea() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    // The density the layout was designed at; the form is scaled to the screen's.
    int PixelsPerInch = 96;
    int TextHeight = 13;
    bool OldCreateOrder = false;

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control) { FocusControl(Control, true); }
    void FocusControl(TWinControl* Control, bool Keyboard);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(bool Forward);
    // Whether the application's keyboard focus is in this form.
    bool Active() const { return FActive; }

    // Scales positions, sizes and fonts by M / D.
    void ScaleBy(int M, int D);
    // The density the form is laid out for now: the screen's when it was made, then that of
    // the screen its window is on.
    int CurrentPPI() const { return FCurrentPPI; }

    // Input from the display, and painting, driven by the application's loop.
    void DispatchEvent(const vcl::Event& Event);
    // Paints what changed; a failure to paint goes to the application (PaintFailed).
    void PaintPending();
    void InvalidateRect(const TRect& Area);
    // A control of this form is going away: it must no longer hold the focus or the mouse.
    void ControlRemoved(TControl* Control);
    // A control of this form (or one of its parents) was disabled or hidden: the focus goes
    // on to the next control in tab order, and the mouse is released.
    void ControlDisabled(TControl* Control);
    // The form's pixels as last painted.
    const vcl::FormWindow* Window() const { return FWindow.get(); }

    // A frame, a dialog or an alert; active, modal, resizable as it is.
    void DescribeAccessible(vcl::a11y::Description& Into) const override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    void TextChanged() override;
    void Loaded() override;

private:
    friend class TApplication;
    void BringModalFormForward() const;
    void CreateWindow();
    void DestroyWindow();
    void PaintDirty();
    void FollowDisplayedSize(int Width, int Height);
    void FollowDensity(int NewPPI, const TRect& Suggested);
    void SetActive(bool Value);
    void RouteKey(WORD Key, TShiftState Shift, const std::string& Typed);
    bool PressMnemonic(unsigned Letter);
    TButton* FindButton(bool TButton::*Role) const;
    void RouteMouse(const vcl::Event& Event);
    // Control, if it may take input now; otherwise null. All input passes here.
    static TControl* InputTarget(TControl* Control);
    // The controls in tab order; only those that can take the focus, unless told otherwise.
    std::vector<TWinControl*> TabList(bool FocusableOnly = true) const;

    TBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    bool FModal = false;
    bool FActive = false;
    int FCurrentPPI;
    TWinControl* FActiveControl = nullptr;
    TControl* FCapture = nullptr;
    std::unique_ptr<vcl::FormWindow> FWindow;
};

// The process's application object: it owns the forms made by CreateForm, runs the message
// loop, and reports exceptions that event handlers raise.
class TApplication : public TComponent
{
public:
    TApplication(std::unique_ptr<vcl::Display> Display, const AnsiString& ExeName);
    ~TApplication() override;

    void Initialize() {}
    // Constructs a form of the given class, owned by the application; the first form made
    // becomes the main form.
    template <class TFormClass> void CreateForm(TFormClass** Reference)
    {
        auto* Form = new TFormClass(this);
        *Reference = Form;
        if (!FMainForm) FMainForm = Form;
    }
    // Shows the main form and dispatches events until it has been closed.
    void Run();
    // Waits for one event and dispatches it.
    void HandleMessage();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // Reports the exception being handled: an Exception through ShowException.
    void HandleException(TObject* Sender);
    // In an error box; when no box can be shown, on standard error.
    void ShowException(const Exception& E);
    // A form could not paint. The first failure is reported as a handler's exception is, once
    // the loop is between events; later ones are not, so that painting which keeps failing
    // (the error box's own included) brings up no more boxes.
    void PaintFailed(const Exception& E);

    TForm* MainForm() const { return FMainForm; }
    AnsiString Title;
    const AnsiString& ExeName() const { return FExeName; }
    const TIcon& Icon() const;

    vcl::Display& Display() const { return *FDisplay; }
    // Runs Action after Delay, unless cancelled; the loop waits no longer than the next one.
    // A timer of a control is held while the control's form is hidden (or it has none), and
    // runs once the form shows again.
    using TimerId = unsigned;
    TimerId SetTimer(std::chrono::milliseconds Delay, std::function<void()> Action,
                     const TControl* Owner = nullptr);
    void KillTimer(TimerId Id);
    // The pop-up open now (a menu, at most one), which the loop serves beside the forms.
    vcl::PopupWindow* Popup() const { return FPopup; }
    void SetPopup(vcl::PopupWindow* Value) { FPopup = Value; }

private:
    void PaintForms();
    void ReportPaintFailure();
    void RunDueTimers();
    std::optional<std::chrono::milliseconds> TimeToNextTimer() const;

    struct Timer
    {
        TimerId Id;
        std::chrono::steady_clock::time_point Due;
        std::function<void()> Action;
        const TControl* Owner;
    };
    static bool Held(const Timer& T);

    std::unique_ptr<vcl::Display> FDisplay;
    AnsiString FExeName;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::optional<AnsiString> FPaintFailure;
    bool FPaintFailureReported = false;
    std::vector<Timer> FTimers;
    TimerId FNextTimer = 1;
    mutable std::unique_ptr<TIcon> FIcon;
    vcl::PopupWindow* FPopup = nullptr;
};

// Every form that exists, the one with the focus, and the screen's density.
class TScreen : public TComponent
{
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }
    TForm* ActiveForm() const;
    int PixelsPerInch() const;
    int Width() const;
    int Height() const;

private:
    friend class TForm;
    std::vector<TForm*> FForms;
};

extern TApplication* Application;
extern TScreen* Screen;

namespace vcl {

// What a form class publishes to its layout: the fields the layout's components are stored
// in and the handlers its events name. A form unit defines PublishedOf for its class.
template <class TFormClass> struct Published
{
    struct Field
    {
        std::string Name;
        std::function<bool(TFormClass&, TComponent*)> Store;
    };
    struct Method
    {
        std::string Name;
        void (TFormClass::*Handler)(TObject*);
    };
    std::string ClassName;
    std::vector<Field> Fields;
    std::vector<Method> Methods;
};

template <class TFormClass, class TFieldClass>
typename Published<TFormClass>::Field PublishedField(std::string Name, TFieldClass* TFormClass::*Member)
{
    return {std::move(Name), [Member](TFormClass& Form, TComponent* Component) {
                auto* Typed = dynamic_cast<TFieldClass*>(Component);
                Form.*Member = Typed;
                return Typed != nullptr;
            }};
}

template <class TFormClass>
typename Published<TFormClass>::Method PublishedMethod(std::string Name,
                                                       void (TFormClass::*Handler)(TObject*))
{
    return {std::move(Name), Handler};
}

template <class TFormClass> const Published<TFormClass>& PublishedOf();

// The layout's side of the binding, without the form's class.
struct LayoutBinding
{
    std::string ClassName;
    std::vector<std::pair<std::string, std::function<bool(TComponent*)>>> Fields;
    std::vector<std::pair<std::string, TNotifyEvent>> Methods;
};
void ReadFormLayout(TForm& Form, const LayoutBinding& Binding);

// A form class's last member: constructing it reads the class's layout (the resource named
// after the class in capitals), creates its components, stores them in the published fields
// and binds the handlers its events name. Being last, it runs when every other member of the
// form exists, so nothing is written into a member before its life begins.
template <class TFormClass> class FormLayout
{
public:
    explicit FormLayout(TFormClass* Form)
    {
        const Published<TFormClass>& Table = PublishedOf<TFormClass>();
        LayoutBinding Binding{Table.ClassName, {}, {}};
        for (const auto& F : Table.Fields)
            Binding.Fields.emplace_back(F.Name, [Form, &F](TComponent* C) { return F.Store(*Form, C); });
        for (const auto& M : Table.Methods)
            Binding.Methods.emplace_back(M.Name,
                                         [Form, H = M.Handler](TObject* Sender) { (Form->*H)(Sender); });
        ReadFormLayout(*Form, Binding);
    }
    FormLayout(const FormLayout&) = delete;
    FormLayout& operator=(const FormLayout&) = delete;
};

} // namespace vcl

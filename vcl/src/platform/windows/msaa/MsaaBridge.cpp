// The layer's headers come before the system's, whose macros (CreateWindow) would meet its names.
#include "accessibility/ChangeTracker.h"
#include "forms/FormWindow.h"
#include "vcl/Forms.h"

#include "platform/windows/Win32Display.h"
#include "platform/windows/msaa/FormAccessible.h"
#include "platform/windows/msaa/MsaaBridge.h"
#include "platform/windows/msaa/MsaaTranslation.h"

#include <oleacc.h>

namespace vcl::msaa {
namespace {

using Kind = a11y::Change::Kind;

void Notify(DWORD Event, HWND Window, LONG Object, LONG Child)
{
    if (Window) NotifyWinEvent(Event, Window, Object, Child);
}

// An element's states, value or selection told once a turn, however many parts of it changed.
void NotifyOnce(DWORD Event, HWND Window, LONG Child, const TControl* Source, Bridge::Told& Already)
{
    if (Already.insert({Event, Source}).second) Notify(Event, Window, OBJID_CLIENT, Child);
}

// Whether a client may hear the events the program raises. The system may say so while
// nobody listens (Wine always does), never the other way round.
bool Listened()
{
    return IsWinEventHookInstalled(EVENT_OBJECT_FOCUS) || IsWinEventHookInstalled(EVENT_SYSTEM_FOREGROUND);
}

} // namespace

Bridge::Bridge()
    : FDisplay(static_cast<Win32Display&>(Application->Display())),
      FTracker(std::make_unique<a11y::ChangeTracker>())
{
    FDisplay.ServeObjects(
        [this](HWND Window, WPARAM WParam, LPARAM LParam) { return Answer(Window, WParam, LParam); });
    SetLoopObserver(this);
}

Bridge::~Bridge()
{
    SetLoopObserver(nullptr);
    FDisplay.ServeObjects(nullptr);
    for (auto& [Window, Object] : FObjects) {
        CoDisconnectObject(Object, 0);
        Object->Release();
    }
    if (FComStarted) CoUninitialize();
}

const TForm* Bridge::FormOf(HWND Window) const
{
    for (int I = 0; Screen && I < Screen->FormCount(); ++I) {
        const TForm* Form = Screen->Forms(I);
        if (Form->Window() && FDisplay.WindowOf(Form->Window()->Surface) == Window) return Form;
    }
    return nullptr;
}

HWND Bridge::WindowOf(const TControl* Object) const
{
    const TForm* Form = Object ? Object->ParentForm() : nullptr;
    return Form && Form->Window() ? FDisplay.WindowOf(Form->Window()->Surface) : nullptr;
}

void Bridge::Wake() const
{
    FDisplay.Wake();
}

LRESULT Bridge::Answer(HWND Window, WPARAM WParam, LPARAM LParam)
{
    if (static_cast<LONG>(LParam) != OBJID_CLIENT || !FormOf(Window)) return 0;
    if (!FComStarted) FComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    auto [At, Added] = FObjects.try_emplace(Window, nullptr);
    if (Added) At->second = new FormAccessible(*this, Window);
    return LresultFromObject(__uuidof(IAccessible), WParam, At->second);
}

void Bridge::LoopTurn()
{
    ForgetGone();
    if (!Listened()) return;
    Told Already;
    for (const a11y::Change& C : FTracker->Changes()) Raise(C, Already);
}

// A client holding the object of a form that is gone is told it is disconnected.
void Bridge::ForgetGone()
{
    for (auto It = FObjects.begin(); It != FObjects.end();) {
        if (FormOf(It->first)) {
            ++It;
            continue;
        }
        CoDisconnectObject(It->second, 0);
        It->second->Release();
        It = FObjects.erase(It);
    }
}

void Bridge::RaiseGone(const TControl* Form)
{
    const auto Gone = FShown.find(Form);
    if (Gone == FShown.end()) return;
    if (Gone->second.Dialog) Notify(EVENT_SYSTEM_DIALOGEND, Gone->second.Window, OBJID_WINDOW, CHILDID_SELF);
    Notify(EVENT_OBJECT_HIDE, Gone->second.Window, OBJID_WINDOW, CHILDID_SELF);
    FShown.erase(Gone);
}

void Bridge::Raise(const a11y::Change& C, Told& Already)
{
    // The window that was active may be gone too: neither names an object to read.
    if (C.Type == Kind::WindowDestroyed) return RaiseGone(C.Source);
    if (C.Type == Kind::WindowDeactivated) return;
    const HWND Window = WindowOf(C.Source);
    const LONG Child = ChildIdOf(C.Source);
    switch (C.Type) {
    case Kind::WindowCreated:
        FShown[C.Source] = {Window, RoleCode(C.Source) == ROLE_SYSTEM_DIALOG};
        Notify(EVENT_OBJECT_SHOW, Window, OBJID_WINDOW, CHILDID_SELF);
        if (FShown[C.Source].Dialog) Notify(EVENT_SYSTEM_DIALOGSTART, Window, OBJID_WINDOW, CHILDID_SELF);
        return;
    case Kind::WindowActivated:
        return Notify(EVENT_SYSTEM_FOREGROUND, Window, OBJID_WINDOW, CHILDID_SELF);
    case Kind::FocusGained:
        return Notify(EVENT_OBJECT_FOCUS, Window, OBJID_CLIENT, Child);
    case Kind::StateChanged:
        if (C.Changed == a11y::State::Focused || C.Changed == a11y::State::Active) return;
        if (C.Changed == a11y::State::Visible && Child != CHILDID_SELF)
            return Notify(C.On ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, Window, OBJID_CLIENT, Child);
        return NotifyOnce(EVENT_OBJECT_STATECHANGE, Window, Child, C.Source, Already);
    case Kind::NameChanged:
        return Notify(EVENT_OBJECT_NAMECHANGE, Window, OBJID_CLIENT, Child);
    case Kind::TextRemoved:
    case Kind::TextInserted:
        return NotifyOnce(EVENT_OBJECT_VALUECHANGE, Window, Child, C.Source, Already);
    case Kind::SelectionChanged:
        return NotifyOnce(EVENT_OBJECT_TEXTSELECTIONCHANGED, Window, Child, C.Source, Already);
    case Kind::CaretMoved:
        // The system caret's moves are told by the system.
    case Kind::WindowDestroyed:
    case Kind::WindowDeactivated:
        return;
    }
}

} // namespace vcl::msaa

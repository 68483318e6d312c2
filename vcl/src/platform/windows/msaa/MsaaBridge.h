// Publishes the accessible model through Microsoft Active Accessibility: each form's window
// answers WM_GETOBJECT for its client area with an IAccessible (FormAccessible), made when a
// client first asks for it, and the program raises the WinEvents that the system's own
// controls raise, so that a screen reader follows the focus, the dialogs and the values.
// Nothing is done while nobody listens: no object before WM_GETOBJECT, no event unless
// IsWinEventHookInstalled says a client may hear it; an event names its element by a child
// id that needs no object (MsaaTranslation.h).
//
// [X] Roles, names, values, states, shortcuts, default actions, locations, hit tests,
//     navigation, the focus; put_accValue and accSelect(SELFLAG_TAKEFOCUS).
// [X] EVENT_OBJECT_SHOW/HIDE, SYSTEM_DIALOGSTART/END, SYSTEM_FOREGROUND, OBJECT_FOCUS,
//     OBJECT_VALUECHANGE, OBJECT_NAMECHANGE, OBJECT_STATECHANGE, TEXTSELECTIONCHANGED.
// [ ] UI Automation's own provider (the system reaches this one through its MSAA proxy).
// [ ] IAccessible2 and the text interfaces beyond the value.
#pragma once

#include "forms/LoopObserver.h"
#include "platform/windows/Win32Api.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

class TControl;
class TForm;

namespace vcl {

class Win32Display;

namespace a11y {
struct Change;
class ChangeTracker;
} // namespace a11y

namespace msaa {

class FormAccessible;

class Bridge final : public LoopObserver
{
public:
    // Serves the windows of the program's display, the Win32 one.
    Bridge();
    ~Bridge() override;
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void LoopTurn() override;

    // The events already raised for an element in this turn.
    using Told = std::set<std::pair<DWORD, const TControl*>>;

    // The form whose window Window is; null once it is gone.
    const TForm* FormOf(HWND Window) const;
    // Lets the loop run what a client's call has queued.
    void Wake() const;

private:
    struct ShownWindow
    {
        HWND Window;
        bool Dialog;
    };

    LRESULT Answer(HWND Window, WPARAM WParam, LPARAM LParam);
    void ForgetGone();
    void Raise(const a11y::Change& C, Told& Already);
    void RaiseGone(const TControl* Form);
    HWND WindowOf(const TControl* Object) const;

    Win32Display& FDisplay;
    bool FComStarted = false;
    std::map<HWND, FormAccessible*> FObjects;
    std::unique_ptr<a11y::ChangeTracker> FTracker;
    // The forms on the screen as the last events told them, for the events of their going.
    std::map<const TControl*, ShownWindow> FShown;
};

} // namespace msaa
} // namespace vcl

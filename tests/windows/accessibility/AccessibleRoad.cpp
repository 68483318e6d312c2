// A screen reader's road through a running OptionApp, by Active Accessibility alone: the
// windows' IAccessible objects and the WinEvents the program raises, as a Windows client in
// another process reads them. It finds the main window, reads its tree, presses Run Option
// by its default action, reads the dialog (the edit box named "Option", holding "50",
// focused), sets 42 through put_accValue, presses OK, reads the message box's text, presses
// its OK, and closes the main window. Every check prints "ok" or "FAILED"; the trees are
// printed as read. The exit code is the number of failed checks.
//   accessibleroad
#include "AccessibleTree.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

int Failures = 0;

void Check(bool Passed, const std::string& What)
{
    std::printf("%s: %s\n", Passed ? "ok" : "FAILED", What.c_str());
    std::fflush(stdout);
    if (!Passed) ++Failures;
}

// What a WinEvent said, with the object it names as AccessibleObjectFromEvent resolved it
// while the event was fresh.
struct Heard
{
    DWORD Event;
    HWND Window;
    LONG Object;
    LONG Child;
    LONG Role = 0;
    std::wstring Name;
};

std::vector<Heard> Events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD, DWORD)
{
    Heard H{Event, Window, Object, Child};
    if (Event == EVENT_OBJECT_FOCUS || Event == EVENT_OBJECT_VALUECHANGE) {
        IAccessible* Found = nullptr;
        VARIANT Id;
        if (SUCCEEDED(AccessibleObjectFromEvent(Window, static_cast<DWORD>(Object), static_cast<DWORD>(Child),
                                                &Found, &Id)) &&
            Found) {
            const Element E(Found, Id.vt == VT_I4 ? Id.lVal : CHILDID_SELF);
            H.Role = E.Role();
            H.Name = E.Name();
            Found->Release();
        }
    }
    Events.push_back(std::move(H));
}

// Serves the WinEvents and the system's messages until Done holds or Limit has passed.
bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit)
{
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    for (;;) {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
        if (Done()) return true;
        if (std::chrono::steady_clock::now() > Deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool HeardEvent(std::size_t Since, DWORD Event, const std::function<bool(const Heard&)>& Matches)
{
    for (std::size_t I = Since; I < Events.size(); ++I)
        if (Events[I].Event == Event && Matches(Events[I])) return true;
    return false;
}

bool AwaitEvent(std::size_t Since, DWORD Event, const std::function<bool(const Heard&)>& Matches)
{
    return PumpUntil([&] { return HeardEvent(Since, Event, Matches); }, 5s);
}

std::function<bool(const Heard&)> On(HWND Window)
{
    return [Window](const Heard& H) { return H.Window == Window; };
}

std::function<bool(const Heard&)> Naming(LONG Role, const std::wstring& Name)
{
    return [Role, Name](const Heard& H) { return H.Role == Role && H.Name == Name; };
}

HWND AwaitWindow(const std::wstring& Caption)
{
    HWND Found = nullptr;
    PumpUntil([&] { return (Found = ShownWindow(Caption)) != nullptr; }, 30s);
    Check(Found != nullptr, "the window \"" + Narrow(Caption) + "\" is shown");
    return Found;
}

void AwaitGone(HWND Window, const std::string& What)
{
    Check(PumpUntil([&] { return !IsWindow(Window) || !IsWindowVisible(Window); }, 10s), What);
}

// The window's client object, its tree printed.
Element ReadClient(HWND Window)
{
    Element Client = ClientOf(Window);
    Check(Client.Valid(), "the window answers with its client object");
    if (Client.Valid()) Print(Client, 1);
    return Client;
}

// The element of that name, checked to have that role: a server that names it right but gives
// the wrong role is still read on.
Element Find(const Element& Root, LONG Role, const std::wstring& Name)
{
    Element Found = FindIn(Root, Role, Name);
    if (!Found.Valid()) Found = FindIn(Root, std::nullopt, Name);
    Check(Found.Valid(), "the tree holds \"" + Narrow(Name) + "\"");
    if (Found.Valid())
        Check(Found.Role() == Role, "\"" + Narrow(Name) + "\" is a " + Narrow(RoleName(Role)) + " (" +
                                        Narrow(RoleName(Found.Role())) + ")");
    return Found;
}

// A default action answers at once, even when it opens a modal dialog.
void Press(const Element& Target, const std::string& What)
{
    const auto Start = std::chrono::steady_clock::now();
    const HRESULT Result = Target.DoDefaultAction();
    const auto Took = std::chrono::steady_clock::now() - Start;
    Check(Result == S_OK, What + ": the default action is done");
    Check(Took < 2s, What + ": the call answers before what it does runs");
    // What Windows' own button object does for its default action, where the server has none
    // (Wine's), so that the rest of the road can still be read.
    if (Result != S_OK) PostMessageW(Target.Window(), BM_CLICK, 0, 0);
}

// The element found by the point at its middle is the element itself.
void CheckHitTest(const Element& Client, const Element& Target)
{
    const RECT Box = Target.Location();
    const Element Hit = Client.HitTest((Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2);
    Check(Hit.Valid() && Hit.Role() == Target.Role() && Hit.Name() == Target.Name(),
          "the point at the middle of \"" + Narrow(Target.Name()) + "\" finds it");
}

void CheckInside(const Element& Target, HWND Window)
{
    RECT Frame{};
    GetWindowRect(Window, &Frame);
    const RECT Box = Target.Location();
    Check(Box.right > Box.left && Box.bottom > Box.top && Box.left >= Frame.left && Box.top >= Frame.top &&
              Box.right <= Frame.right && Box.bottom <= Frame.bottom,
          "\"" + Narrow(Target.Name()) + "\" is located inside its window on the screen");
}

// The system caret, which magnifiers follow, stands in the box with the focus (in the dialog's
// window, or in the box's own).
void CheckCaret(HWND Window, const Element& Box)
{
    GUITHREADINFO Thread{};
    Thread.cbSize = sizeof Thread;
    const bool Read = GetGUIThreadInfo(GetWindowThreadProcessId(Window, nullptr), &Thread);
    POINT Caret{Thread.rcCaret.left, Thread.rcCaret.top};
    if (Read && Thread.hwndCaret) ClientToScreen(Thread.hwndCaret, &Caret);
    const RECT Inside = Box.Location();
    Check(Read && (Thread.hwndCaret == Window || IsChild(Window, Thread.hwndCaret)) &&
              PtInRect(&Inside, Caret),
          "the system caret is in the edit box");
}

// accSelect moves the focus, as the focus event then tells.
void TakeFocus(const Element& Target, LONG Role, const std::wstring& Name)
{
    const std::size_t Since = Events.size();
    Check(Target.Select(SELFLAG_TAKEFOCUS) == S_OK,
          "\"" + Narrow(Name) + "\" takes the focus from accSelect");
    Check(AwaitEvent(Since, EVENT_OBJECT_FOCUS, Naming(Role, Name)),
          "the focus event then names \"" + Narrow(Name) + "\"");
}

void TheMainWindow(HWND& Main)
{
    Main = AwaitWindow(L"MainForm");
    if (!Main) return;
    const Element Client = ReadClient(Main);
    const Element Run = Find(Client, ROLE_SYSTEM_PUSHBUTTON, L"Run Option");
    if (!Run.Valid()) return;
    Check(Run.Shortcut() == L"Alt+R",
          "Run Option's keyboard shortcut is Alt+R (" + Narrow(Run.Shortcut()) + ")");
    Check(Run.DefaultAction() == L"Press",
          "Run Option's default action is Press (" + Narrow(Run.DefaultAction()) + ")");
    Check(Run.State() & STATE_SYSTEM_FOCUSABLE, "Run Option is focusable");
    CheckInside(Run, Main);
    CheckHitTest(Client, Run);
    const Element Focus = Client.Focus();
    Check(Focus.Valid() && Focus.Name() == L"Run Option", "the main window's focus is on Run Option");
    Press(Run, "Run Option");
}

// Gives the dialog's window, and how many events had come before its OK was pressed.
void TheDialog(std::size_t Since, HWND& Dialog, std::size_t& BeforeOk)
{
    Dialog = AwaitWindow(L"Option");
    if (!Dialog) return;
    Check(AwaitEvent(Since, EVENT_SYSTEM_DIALOGSTART, On(Dialog)), "the dialog's start is told");
    Check(AwaitEvent(Since, EVENT_SYSTEM_FOREGROUND, On(Dialog)), "the dialog comes to the foreground");
    Check(AwaitEvent(Since, EVENT_OBJECT_FOCUS, Naming(ROLE_SYSTEM_TEXT, L"Option")),
          "the focus event names the edit box \"Option\"");
    const Element Client = ReadClient(Dialog);
    const Element Box = Find(Client, ROLE_SYSTEM_TEXT, L"Option");
    const Element Ok = Find(Client, ROLE_SYSTEM_PUSHBUTTON, L"OK");
    const Element Cancel = Find(Client, ROLE_SYSTEM_PUSHBUTTON, L"Cancel");
    if (!Box.Valid() || !Ok.Valid() || !Cancel.Valid()) return;
    Check(Box.Value() == L"50", "the edit box holds 50 (" + Narrow(Box.Value()) + ")");
    Check(Box.State() & STATE_SYSTEM_FOCUSED, "the edit box has the focus");
    Check(Ok.State() & STATE_SYSTEM_DEFAULT, "OK is the default button");
    CheckInside(Box, Dialog);
    CheckCaret(Dialog, Box);
    const Element Next = Box.Navigate(NAVDIR_NEXT);
    Check(Next.Valid() && Next.Name() == L"OK", "next after the edit box is OK");
    const Element Below = Box.Navigate(NAVDIR_DOWN);
    Check(Below.Valid() && Below.Name() == L"OK", "below the edit box is OK");
    TakeFocus(Cancel, ROLE_SYSTEM_PUSHBUTTON, L"Cancel");
    TakeFocus(Box, ROLE_SYSTEM_TEXT, L"Option");

    // A value from a client is held to what the user may type: the classic box's 32,767
    // characters.
    Box.SetValue(std::wstring(40000, L'7'));
    Check(PumpUntil([&] { return Box.Value().size() == 32767; }, 5s),
          "a value longer than the box takes is cut to its limit (" + std::to_string(Box.Value().size()) +
              ")");
    const std::size_t BeforeValue = Events.size();
    const bool Set = Box.SetValue(L"42") == S_OK;
    Check(Set, "the edit box takes 42 from put_accValue");
    // What Windows' own edit object does for put_accValue, where the server cannot (Wine's).
    if (!Set) SendMessageW(Box.Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"42"));
    Check(PumpUntil([&] { return Box.Value() == L"42"; }, 5s),
          "the edit box then holds 42 (" + Narrow(Box.Value()) + ")");
    Check(AwaitEvent(BeforeValue, EVENT_OBJECT_VALUECHANGE, Naming(ROLE_SYSTEM_TEXT, L"Option")),
          "the value's change is told");
    BeforeOk = Events.size();
    Press(Ok, "OK");
    AwaitGone(Dialog, "OK closes the dialog");
    Check(AwaitEvent(Since, EVENT_SYSTEM_DIALOGEND, On(Dialog)), "the dialog's end is told");
}

// Gives how many events had come before the box's OK was pressed.
std::size_t TheMessageBox(std::size_t Since)
{
    const HWND Box = AwaitWindow(L"OptionApp");
    if (!Box) return Events.size();
    Check(AwaitEvent(Since, EVENT_SYSTEM_DIALOGSTART, On(Box)), "the message box's start is told");
    const Element Client = ReadClient(Box);
    Check(Client.Role() == ROLE_SYSTEM_DIALOG, "the message box is a dialog");
    Find(Client, ROLE_SYSTEM_STATICTEXT, L"42");
    const Element Ok = Find(Client, ROLE_SYSTEM_PUSHBUTTON, L"OK");
    const std::size_t BeforeOk = Events.size();
    if (!Ok.Valid()) return BeforeOk;
    Press(Ok, "the message box's OK");
    AwaitGone(Box, "OK closes the message box");
    return BeforeOk;
}

std::string CaptionOf(HWND Window)
{
    wchar_t Text[256] = {};
    GetWindowTextW(Window, Text, 256);
    return Narrow(Text);
}

void PrintEvents()
{
    std::printf("the WinEvents heard:\n");
    for (const Heard& H : Events)
        std::printf("  0x%04lx on \"%s\" object %ld child %ld%s%s\n", H.Event, CaptionOf(H.Window).c_str(),
                    H.Object, H.Child, H.Role ? (": " + Narrow(RoleName(H.Role))).c_str() : "",
                    H.Role ? (" \"" + Narrow(H.Name) + "\"").c_str() : "");
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWINEVENTHOOK Hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    Check(Hook != nullptr, "the WinEvents are heard");
    HWND Main = nullptr;
    TheMainWindow(Main);
    HWND Dialog = nullptr;
    std::size_t BeforeOk = 0;
    if (Main) TheDialog(0, Dialog, BeforeOk);
    const std::size_t BeforeBoxOk = Dialog ? TheMessageBox(BeforeOk) : Events.size();
    if (Main) {
        Check(AwaitEvent(BeforeBoxOk, EVENT_OBJECT_FOCUS, Naming(ROLE_SYSTEM_PUSHBUTTON, L"Run Option")),
              "the focus comes back to Run Option");
        PostMessageW(Main, WM_CLOSE, 0, 0);
    }
    PrintEvents();
    if (Hook) UnhookWinEvent(Hook);
    CoUninitialize();
    std::printf("%d failed\n", Failures);
    return Failures;
}

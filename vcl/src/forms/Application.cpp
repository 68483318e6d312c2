/*
 * Runs the message loop, the timers and the last-resort exception display. Each turn paints what
 * is pending, waits for an event no longer than the next timer allows, runs the due timers, and
 * then hands the event to the open pop-up or to the form whose surface it names. An Exception from
 * a timer or an event handler is shown, and the loop goes on.
 */
#include "classes/Resources.h"
#include "forms/FormWindow.h"
#include "forms/LoopObserver.h"
#include "forms/MessageBox.h"
#include "forms/PopupWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"

#include <algorithm>

TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<vcl::Display> Display, const AnsiString& ExeName)
    : TComponent(nullptr), FDisplay(std::move(Display)), FExeName(ExeName)
{
    // Without a slash npos + 1 wraps to 0 and the whole name is kept. "/opt/demo.app" gives
    // "demo", while ".demo" keeps its leading dot.
    AnsiString Base = ExeName.substr(ExeName.find_last_of("/\\") + 1);
    std::size_t Dot = Base.find_last_of('.');
    Title = Dot == AnsiString::npos || Dot == 0 ? Base : Base.substr(0, Dot);
}

TApplication::~TApplication()
{
    // The forms go first, while the display they live on is still there.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TApplication::Run()
{
    if (!FMainForm) return;
    FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

void TApplication::HandleMessage()
{
    PaintForms();
    ReportPaintFailure();
    vcl::NotifyLoopTurn();
    std::optional<vcl::Event> Event = FDisplay->NextEvent(TimeToNextTimer());
    try {
        RunDueTimers();
        if (!Event) return;
        // An open pop-up takes every key, also one the display gave the focused window before
        // the pop-up's grab took hold (X grants it only once the pop-up is on the screen).
        if (FPopup && (FPopup->Surface() == Event->Surface || Event->Type == vcl::Event::Kind::Key))
            return FPopup->DispatchEvent(*Event);
        for (int I = 0; I < Screen->FormCount(); ++I) {
            TForm* Form = Screen->Forms(I);
            if (Form->FWindow && Form->FWindow->Surface == Event->Surface) {
                Form->DispatchEvent(*Event);
                // The handler may have created or destroyed forms, so the list is not walked any
                // further.
                break;
            }
        }
    } catch (const Exception&) {
        HandleException(this);
    }
}

void TApplication::HandleException(TObject*)
{
    try {
        // Rethrows the exception being handled, so this may be called only from inside a catch
        // block; elsewhere it would end the program.
        throw;
    } catch (const Exception& E) {
        ShowException(E);
    }
}

const TIcon& TApplication::Icon() const
{
    if (!FIcon) {
        FIcon = std::make_unique<TIcon>();
        try {
            FIcon->LoadFromIco(vcl::FindResource("MAINICON"));
        } catch (const Exception&) {
            // A program without an icon shows the window manager's own.
        }
    }
    return *FIcon;
}

void TApplication::PaintForms()
{
    for (int I = 0; I < Screen->FormCount(); ++I) Screen->Forms(I)->PaintPending();
    if (FPopup) FPopup->PaintPending();
}

TApplication::TimerId TApplication::SetTimer(std::chrono::milliseconds Delay, std::function<void()> Action,
                                             const TControl* Owner)
{
    TimerId Id = FNextTimer++;
    FTimers.push_back({Id, FDisplay->Now() + Delay, std::move(Action), Owner});
    return Id;
}

bool TApplication::Held(const Timer& T)
{
    if (!T.Owner) return false;
    const TForm* Form = T.Owner->ParentForm();
    // A held timer keeps its due time and does not shorten the wait; if it is overdue when its
    // form is shown, it runs on the next turn.
    return !Form || !Form->Visible();
}

void TApplication::KillTimer(TimerId Id)
{
    std::erase_if(FTimers, [Id](const Timer& T) { return T.Id == Id; });
}

std::optional<std::chrono::milliseconds> TApplication::TimeToNextTimer() const
{
    std::optional<std::chrono::steady_clock::time_point> Next;
    for (const Timer& T : FTimers)
        if (!Held(T) && (!Next || T.Due < *Next)) Next = T.Due;
    if (!Next) return std::nullopt;
    // Rounded up: 0.4 ms left must wait 1 ms, since 0 would make the loop spin until the timer is
    // due.
    auto Left = std::chrono::ceil<std::chrono::milliseconds>(*Next - FDisplay->Now());
    return std::max(Left, std::chrono::milliseconds(0));
}

void TApplication::RunDueTimers()
{
    auto Now = FDisplay->Now();
    // Due timers leave FTimers before the first one runs, because an action may call SetTimer or
    // KillTimer and change the list. Each fires once; to repeat, its action must set a new one.
    std::vector<Timer> Due;
    for (auto It = FTimers.begin(); It != FTimers.end();) {
        if (It->Due <= Now && !Held(*It)) {
            Due.push_back(std::move(*It));
            It = FTimers.erase(It);
        } else {
            ++It;
        }
    }
    for (Timer& T : Due) T.Action();
}

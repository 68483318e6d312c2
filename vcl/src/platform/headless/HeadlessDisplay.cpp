/*
 * A display in memory, driven by a scripted user instead of a window system. The user's moves
 * (keys, pointer, close requests) become events in one queue, which NextEvent hands to the
 * program; when queue and waits are both empty it asks the user for the next move. Time is a
 * counter that advances only as the user's waits are used up, so time-outs run without real delay.
 * Surfaces keep the pixels presented to them, and a stack holds the visible ones with the topmost
 * last.
 */
#include "platform/headless/HeadlessDisplay.h"

#include "system/Utf8.h"
#include "vcl/Windows.h"

#include <algorithm>
#include <cctype>

namespace vcl {

HeadlessDisplay::HeadlessDisplay(TSize Screen, int PixelsPerInch)
    : FScreen(Screen), FPixelsPerInch(PixelsPerInch)
{
}

SurfaceId HeadlessDisplay::CreateSurface(const SurfaceSpec& Look)
{
    SurfaceId Id = FNextId++;
    Surface& S = FSurfaces[Id];
    S.Look = Look;
    // The icon is a pointer to the caller's image, which may be gone after this call, so the kept
    // copy drops it.
    S.Look.Icon = nullptr;
    S.Pixels.Resize(Look.Bounds.Width(), Look.Bounds.Height());
    return Id;
}

void HeadlessDisplay::DestroySurface(SurfaceId Id)
{
    // Hiding first takes the surface out of the stack and gives up its grab and focus, so that
    // none of them names an erased surface. The FocusOut this may post is still delivered after
    // the surface is gone.
    HideSurface(Id);
    FSurfaces.erase(Id);
}

void HeadlessDisplay::ShowSurface(SurfaceId Id)
{
    auto Found = FSurfaces.find(Id);
    // A second call changes nothing, which keeps each surface in the stack only once. Showing does
    // not move the focus; ActivateSurface does.
    if (Found == FSurfaces.end() || Found->second.Visible) return;
    Found->second.Visible = true;
    FStack.push_back(Id);
}

void HeadlessDisplay::HideSurface(SurfaceId Id)
{
    auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end() || !Found->second.Visible) return;
    Found->second.Visible = false;
    std::erase(FStack, Id);
    if (FGrab == Id) FGrab = NoSurface;
    // The focus goes to no surface, not to the next one in the stack; the program has to activate
    // another.
    if (FFocused == Id) Focus(NoSurface);
}

void HeadlessDisplay::SetCaption(SurfaceId Id, const std::string& Caption)
{
    if (auto Found = FSurfaces.find(Id); Found != FSurfaces.end()) Found->second.Look.Caption = Caption;
}

void HeadlessDisplay::ActivateSurface(SurfaceId Id)
{
    auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end() || !Found->second.Visible) return;
    std::erase(FStack, Id);
    FStack.push_back(Id);
    Focus(Id);
}

void HeadlessDisplay::Focus(SurfaceId Id)
{
    if (Id == FFocused) return;
    // The old surface hears of its loss before the new one hears of its gain. Activating the
    // focused surface again posts nothing.
    if (FFocused != NoSurface) Post({.Type = Event::Kind::FocusOut, .Surface = FFocused});
    FFocused = Id;
    if (Id != NoSurface) Post({.Type = Event::Kind::FocusIn, .Surface = Id});
}

void HeadlessDisplay::ResizeSurface(SurfaceId Id, TSize Client, const TRect&)
{
    if (auto Found = FSurfaces.find(Id); Found != FSurfaces.end()) {
        TRect& Shown = Found->second.Look.Bounds;
        // Only the size changes, the corner stays. The pixel buffer follows at the next Present,
        // and no Resize event is posted.
        Shown = Bounds(Shown.Left, Shown.Top, Client.cx, Client.cy);
    }
}

void HeadlessDisplay::ChangePixelsPerInch(int Value)
{
    FPixelsPerInch = Value;
    // Hidden surfaces are told as well. Area is left empty, so the event suggests no new place.
    for (const auto& [Id, S] : FSurfaces)
        Post({.Type = Event::Kind::Density, .Surface = Id, .PixelsPerInch = Value});
}

void HeadlessDisplay::Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area)
{
    auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end()) return;
    Surface& S = Found->second;
    if (S.Pixels.Width != Pixels.Width || S.Pixels.Height != Pixels.Height)
        S.Pixels.Resize(Pixels.Width, Pixels.Height);
    // Area may reach outside the picture; the copy below must stay inside the rows of both
    // buffers, which have the same size by now.
    TRect Clip = Area.Intersect({0, 0, Pixels.Width, Pixels.Height});
    for (int Y = Clip.Top; Y < Clip.Bottom; ++Y)
        std::copy(Pixels.Row(Y) + Clip.Left, Pixels.Row(Y) + Clip.Right, S.Pixels.Row(Y) + Clip.Left);
    ++S.Presents;
    // Grows over several presents until ForgetPresentedAreas empties it; the count of presents is
    // not reset there.
    S.PresentedArea = S.PresentedArea.Union(Clip);
}

void HeadlessDisplay::ForgetPresentedAreas()
{
    for (auto& [Id, S] : FSurfaces) S.PresentedArea = {};
}

TPoint HeadlessDisplay::ClientToScreen(SurfaceId Id, TPoint Point)
{
    const Surface* S = Find(Id);
    if (!S) return Point;
    // Surfaces have no frame here, so the corner of Bounds is also the client area's origin.
    return {S->Look.Bounds.Left + Point.X, S->Look.Bounds.Top + Point.Y};
}

void HeadlessDisplay::GrabInput(SurfaceId Id)
{
    const Surface* S = Find(Id);
    if (S && S->Visible)
        FGrab = Id;
    else
        Post({.Type = Event::Kind::Close, .Surface = Id});
}

void HeadlessDisplay::ReleaseInput(SurfaceId Id)
{
    // A release by a surface that does not hold the grab leaves the holder's grab alone.
    if (FGrab == Id) FGrab = NoSurface;
}

std::optional<Event> HeadlessDisplay::NextEvent(std::optional<std::chrono::milliseconds> Timeout)
{
    if (FQueue.empty() && FWaits.empty()) {
        // Without this exception a program waiting for input that cannot come would hang or spin.
        if (!FUser || !FUser())
            throw HeadlessStall("the program waits for input and the user has nothing more to do");
        // A move that gave no input (a look at the screen, a change made directly) still
        // lets the program take its turn, painting included, before the next move.
        if (FQueue.empty() && FWaits.empty()) return std::nullopt;
    }
    // Events go before waits, even those posted after Wait was called: time passes only once the
    // queue is empty.
    if (!FQueue.empty()) {
        Event E = FQueue.front();
        FQueue.pop_front();
        return E;
    }
    // The user waits: time passes up to the program's time-out, the rest stays for later.
    std::chrono::milliseconds& Wait = FWaits.front();
    // With a wait of 500 ms and a time-out of 200 ms, three calls advance the clock by 200, 200
    // and 100 ms, and the last removes the wait. A time-out of zero leaves clock and wait as they
    // are.
    std::chrono::milliseconds Step = Timeout ? std::min(*Timeout, Wait) : Wait;
    FNow += Step;
    Wait -= Step;
    if (Wait.count() == 0) FWaits.pop_front();
    return std::nullopt;
}

void HeadlessDisplay::Post(Event E)
{
    FQueue.push_back(std::move(E));
}

void HeadlessDisplay::PressKey(unsigned Key, unsigned Modifiers, const std::string& Text)
{
    if (KeyboardTarget() == NoSurface) return;
    Post({.Type = Event::Kind::Key,
          .Surface = KeyboardTarget(),
          .Key = Key,
          .Modifiers = Modifiers,
          .Text = Text});
}

void HeadlessDisplay::Type(std::string_view Utf8)
{
    // One key press a character. "Hi" gives key 'H' with ModShift, then key 'I' without modifiers;
    // a character such as '!' has key 0 and is known by its Text alone.
    for (std::size_t I = 0; I < Utf8.size(); I = NextBoundary(Utf8, I)) {
        std::string Char(Utf8.substr(I, NextBoundary(Utf8, I) - I));
        // The cast matters: std::isalnum and its relatives are undefined for negative values,
        // which bytes of non-ASCII characters can be as plain char.
        unsigned char First = static_cast<unsigned char>(Char[0]);
        unsigned Key = 0;
        if (std::isalnum(First)) Key = static_cast<unsigned>(std::toupper(First));
        if (First == ' ') Key = VK_SPACE;
        PressKey(Key, std::isupper(First) ? unsigned{ModShift} : 0u, Char);
    }
}

void HeadlessDisplay::Commit(const std::string& Utf8)
{
    if (KeyboardTarget() != NoSurface)
        Post({.Type = Event::Kind::Text, .Surface = KeyboardTarget(), .Text = Utf8});
}

void HeadlessDisplay::Compose(const Composition& Preedit)
{
    if (FFocused != NoSurface) Post({.Type = Event::Kind::Compose, .Surface = FFocused, .Preedit = Preedit});
}

void HeadlessDisplay::MouseDown(SurfaceId Id, int X, int Y, int Button, int Clicks, unsigned Modifiers)
{
    PostPointer({.Type = Event::Kind::MouseDown,
                 .Surface = Id,
                 .Modifiers = Modifiers,
                 .X = X,
                 .Y = Y,
                 .Button = Button,
                 .Clicks = Clicks});
}

void HeadlessDisplay::MouseMove(SurfaceId Id, int X, int Y, unsigned Modifiers)
{
    PostPointer({.Type = Event::Kind::MouseMove, .Surface = Id, .Modifiers = Modifiers, .X = X, .Y = Y});
}

void HeadlessDisplay::MouseUp(SurfaceId Id, int X, int Y, int Button, unsigned Modifiers)
{
    PostPointer({.Type = Event::Kind::MouseUp,
                 .Surface = Id,
                 .Modifiers = Modifiers,
                 .X = X,
                 .Y = Y,
                 .Button = Button});
}

void HeadlessDisplay::PostPointer(Event E)
{
    // Under a grab the point is carried over to the grabbing surface by way of the screen. A point
    // (10, 5) in a window at (100, 100) becomes (-10, 15) for a pop-up at (120, 90): coordinates
    // outside the pop-up, negative ones included, are kept.
    if (FGrab != NoSurface && E.Surface != FGrab) {
        const TPoint OnScreen = ClientToScreen(E.Surface, {E.X, E.Y});
        const TPoint Origin = ClientToScreen(FGrab, {0, 0});
        E.Surface = FGrab;
        E.X = OnScreen.X - Origin.X;
        E.Y = OnScreen.Y - Origin.Y;
    }
    Post(std::move(E));
}

void HeadlessDisplay::Click(SurfaceId Id, int X, int Y, int Button)
{
    MouseDown(Id, X, Y, Button);
    MouseUp(Id, X, Y, Button);
}

void HeadlessDisplay::RequestClose(SurfaceId Id)
{
    // Only asks: the surface stays until the program itself hides or destroys it.
    Post({.Type = Event::Kind::Close, .Surface = Id});
}

void HeadlessDisplay::Resize(SurfaceId Id, int Width, int Height)
{
    Post({.Type = Event::Kind::Resize, .Surface = Id, .Width = Width, .Height = Height});
}

void HeadlessDisplay::Wait(std::chrono::milliseconds Duration)
{
    // A negative wait would turn the clock back in NextEvent, so it is dropped here, as is an
    // empty one.
    if (Duration.count() > 0) FWaits.push_back(Duration);
}

const HeadlessDisplay::Surface* HeadlessDisplay::Find(SurfaceId Id) const
{
    auto Found = FSurfaces.find(Id);
    return Found == FSurfaces.end() ? nullptr : &Found->second;
}

std::vector<SurfaceId> HeadlessDisplay::VisibleSurfaces() const
{
    // Bottom to top, as a copy that later showing and hiding does not change.
    return FStack;
}

} // namespace vcl

#include "ScreenshotRoad.h"

#include "UserSession.h"
#include "forms/FormWindow.h"
#include "forms/WindowFrame.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <stdexcept>

namespace test {

namespace {

const vcl::HeadlessDisplay::Surface& ActiveSurface(UserSession& Session, const std::string& File)
{
    TForm* Form = UserSession::ActiveForm();
    if (!Form || !Form->Window()) throw std::runtime_error("no window to shoot for " + File);
    return *Session.Display().Find(Form->Window()->Surface);
}

vcl::PixelBuffer ActiveWindow(UserSession& Session, const std::string& File)
{
    return ActiveSurface(Session, File).Pixels;
}

// The active window inside the frame the program draws itself on Wayland.
vcl::PixelBuffer FramedActiveWindow(UserSession& Session, const std::string& File)
{
    const vcl::HeadlessDisplay::Surface& Window = ActiveSurface(Session, File);
    return vcl::FramedPicture(Window.Look, Window.Pixels, 96, true);
}

// Chinese, Japanese, Arabic and an emoji, which the interface font has none of.
const std::string InternationalText = "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
                                      "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x98\x80";

// Pixels copied into Shot with their top-left corner at At.
void Blit(vcl::PixelBuffer& Shot, const vcl::PixelBuffer& Pixels, TPoint At)
{
    for (int Y = 0; Y < Pixels.Height; ++Y)
        std::copy(Pixels.Row(Y), Pixels.Row(Y) + Pixels.Width, Shot.Row(At.Y + Y) + At.X);
}

// The active window with the pop-up open over it, as they show on the screen, on the classic
// desktop's teal.
vcl::PixelBuffer WithPopup(UserSession& Session, const std::string& File)
{
    TForm* Form = UserSession::ActiveForm();
    vcl::HeadlessDisplay& Memory = Session.Display();
    const vcl::HeadlessDisplay::Surface* Popup = Memory.Find(Memory.Grabbing());
    if (!Form || !Form->Window() || !Popup) throw std::runtime_error("no pop-up to shoot for " + File);
    const vcl::HeadlessDisplay::Surface* Window = Memory.Find(Form->Window()->Surface);
    const TRect Both = Window->Look.Bounds.Union(Popup->Look.Bounds);
    vcl::PixelBuffer Shot;
    Shot.Resize(Both.Width(), Both.Height());
    std::fill(Shot.Pixels.begin(), Shot.Pixels.end(), 0x008080u);
    Blit(Shot, Window->Pixels, {Window->Look.Bounds.Left - Both.Left, Window->Look.Bounds.Top - Both.Top});
    Blit(Shot, Popup->Pixels, {Popup->Look.Bounds.Left - Both.Left, Popup->Look.Bounds.Top - Both.Top});
    return Shot;
}

void RightClick(UserSession& Session, const std::string& Name, int X, int Y)
{
    TForm* Form = UserSession::ActiveForm();
    const TControl* Control = UserSession::Control(Form, Name);
    const TPoint At = Control->FormOrigin();
    Session.Display().Click(Form->Window()->Surface, At.X + X, At.Y + Y, 3);
}

} // namespace

std::vector<Screenshot> TakeScreenshots(std::unique_ptr<vcl::HeadlessDisplay> Display)
{
    std::vector<Screenshot> Shots;
    UserSession Session(std::move(Display));
    const auto Shoot = [&](const std::string& File) { Shots.push_back({File, ActiveWindow(Session, File)}); };
    const auto ShootFramed = [&](const std::string& File) {
        Shots.push_back({File, FramedActiveWindow(Session, File)});
    };
    // A message box is as wide as its title bar needs for the program's title, which is the
    // name of the executable: the shots show the program's own.
    Session.Then([&] { Application->Title = "OptionApp"; })
        .Then([&] { Shoot("main-window.png"); })
        .Then([&] { ShootFramed("wayland-main-window.png"); })
        .Do({"Alt+R"})
        .Then([&] { Shoot("dialog.png"); })
        .Then([&] { ShootFramed("wayland-dialog.png"); })
        .Then([&] { RightClick(Session, "OptionEdit", 30, 10); })
        .Then([&] { Session.Display().PressKey(VK_DOWN); })
        .Then([&] { Session.Display().PressKey(VK_DOWN); })
        .Then([&] {
            Shots.push_back({"edit-menu.png", WithPopup(Session, "edit-menu.png")});
        })
        .Do({"Esc", "type 42", "Enter"})
        .Then([&] { Shoot("message.png"); })
        .Then([&] { ShootFramed("wayland-message.png"); })
        .Do({"Enter", "Alt+R", "type abc", "Enter"})
        .Then([&] { Shoot("error.png"); })
        .Do({"Enter", "Enter", "Alt+R", "type " + InternationalText})
        .Then([&] { Shoot("dialog-international.png"); })
        .Do({"Enter"})
        .Then([&] { Shoot("error-international.png"); })
        .Do({"Enter", "Enter", "close main"});
    if (Session.Run() != 0) throw std::runtime_error("the program did not end with 0");
    return Shots;
}

} // namespace test

// Runs the program on the in-memory display through its typical road (Alt+R, 42, Enter) and
// writes each window the user sees as a PNG: the main window, the dialog, the message box;
// the dialog with its edit box's context menu open over it; then the dialog and the error box
// with a text in other scripts.
//
//   screenshots DIR
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "platform/linux/Png.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

void Shoot(test::UserSession& Session, const std::filesystem::path& File)
{
    TForm* Form = test::UserSession::ActiveForm();
    if (!Form || !Form->Window()) throw std::runtime_error("no window to shoot for " + File.string());
    vcl::WritePng(Session.Display().Find(Form->Window()->Surface)->Pixels, File.string());
    std::cout << File.string() << "\n";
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
void ShootWithPopup(test::UserSession& Session, const std::filesystem::path& File)
{
    TForm* Form = test::UserSession::ActiveForm();
    vcl::HeadlessDisplay& Memory = Session.Display();
    const vcl::HeadlessDisplay::Surface* Popup = Memory.Find(Memory.Grabbing());
    if (!Form || !Form->Window() || !Popup)
        throw std::runtime_error("no pop-up to shoot for " + File.string());
    const vcl::HeadlessDisplay::Surface* Window = Memory.Find(Form->Window()->Surface);
    const TRect Both = Window->Look.Bounds.Union(Popup->Look.Bounds);
    vcl::PixelBuffer Shot;
    Shot.Resize(Both.Width(), Both.Height());
    std::fill(Shot.Pixels.begin(), Shot.Pixels.end(), 0x008080u);
    Blit(Shot, Window->Pixels, {Window->Look.Bounds.Left - Both.Left, Window->Look.Bounds.Top - Both.Top});
    Blit(Shot, Popup->Pixels, {Popup->Look.Bounds.Left - Both.Left, Popup->Look.Bounds.Top - Both.Top});
    vcl::WritePng(Shot, File.string());
    std::cout << File.string() << "\n";
}

void RightClick(test::UserSession& Session, const std::string& Name, int X, int Y)
{
    TForm* Form = test::UserSession::ActiveForm();
    const TControl* Control = test::UserSession::Control(Form, Name);
    const TPoint At = Control->FormOrigin();
    Session.Display().Click(Form->Window()->Surface, At.X + X, At.Y + Y, 3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: screenshots DIR\n";
        return 2;
    }
    std::filesystem::path Dir = argv[1];
    std::filesystem::create_directories(Dir);
    test::UserSession Session;
    Session.Then([&] { Shoot(Session, Dir / "main-window.png"); })
        .Do({"Alt+R"})
        .Then([&] { Shoot(Session, Dir / "dialog.png"); })
        .Then([&] { RightClick(Session, "OptionEdit", 30, 10); })
        .Then([&] { Session.Display().PressKey(VK_DOWN); })
        .Then([&] { Session.Display().PressKey(VK_DOWN); })
        .Then([&] { ShootWithPopup(Session, Dir / "edit-menu.png"); })
        .Do({"Esc", "type 42", "Enter"})
        .Then([&] { Shoot(Session, Dir / "message.png"); })
        .Do({"Enter", "Alt+R", "type abc", "Enter"})
        .Then([&] { Shoot(Session, Dir / "error.png"); })
        .Do({"Enter", "Enter", "Alt+R", "type " + InternationalText})
        .Then([&] { Shoot(Session, Dir / "dialog-international.png"); })
        .Do({"Enter"})
        .Then([&] { Shoot(Session, Dir / "error-international.png"); })
        .Do({"Enter", "Enter", "close main"});
    return Session.Run();
}

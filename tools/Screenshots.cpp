// Runs the program on the in-memory display through its typical road (Alt+R, 42, Enter) and
// writes each window the user sees as a PNG: the main window, the dialog, the message box;
// then the dialog and the error box with a text in other scripts.
//
//   screenshots DIR
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "graphics/Png.h"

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
        .Do({"type 42", "Enter"})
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

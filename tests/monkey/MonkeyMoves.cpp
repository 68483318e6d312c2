/*
 * Plays one random user action on the in-memory display and returns a line of text saying what was
 * done. Send draws the kind of action and either hands over to Key, Typing, Click or Drag or acts
 * on the display itself. Text supplies the strings for typing, for arbitrary keys and for the
 * clipboard, and AnySurface picks the window among those visible at that moment. Bytes that are
 * not printable ASCII are escaped in the descriptions.
 */
#include "MonkeyMoves.h"

#include "forms/FormWindow.h"
#include "vcl/Forms.h"

#include <array>

namespace monkey {
namespace {

struct KeyStroke
{
    unsigned Key;
    const char* Text;
};

constexpr std::array<KeyStroke, 24> Keys = {{
    {VK_RETURN, "\r"}, {VK_ESCAPE, "\x1b"}, {VK_TAB, "\t"}, {VK_BACK, "\b"}, {VK_DELETE, ""}, {VK_LEFT, ""},
    {VK_RIGHT, ""},    {VK_HOME, ""},       {VK_END, ""},   {VK_UP, ""},     {VK_DOWN, ""},   {VK_INSERT, ""},
    {VK_SPACE, " "},   {'A', "a"},          {'C', "c"},     {'V', "v"},      {'X', "x"},      {'R', "r"},
    {'O', "o"},        {'K', "k"},          {'0', "0"},     {'4', "4"},      {'7', "7"},      {'9', "9"},
}};

// Texts a user might type or paste into a number field, and some nobody should.
constexpr std::array<const char*, 22> Texts = {
    "42",
    "-7",
    "+5",
    "0",
    "2147483647",
    "-2147483648",
    "2147483648",
    "abc",
    " ",
    "  12 ",
    "\xD9\xA4\xD9\xA2",
    "\xEF\xBC\x94",
    "\xCE\xA9",
    "\xF0\x9F\x98\x80",
    "\t",
    "\r\n",
    "\x01\x7f",
    "\xff",
    "\xE2\x82",
    "\xE2\x80\xAE"
    "1",
    "0x10",
    "1e3",
};

// Zero stands here three times so that an even draw leaves the modifiers out in three of eight
// cases.
constexpr unsigned Modifiers[] = {0,
                                  0,
                                  0,
                                  vcl::ModShift,
                                  vcl::ModCtrl,
                                  vcl::ModAlt,
                                  vcl::ModShift | vcl::ModCtrl,
                                  vcl::ModCtrl | vcl::ModAlt};

// Gives null when no form has this surface, which also covers NoSurface unless a form's window
// carries it; Click and Drag then send nothing.
TForm* FormOf(vcl::SurfaceId Surface)
{
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (TForm* Form = Screen->Forms(I); Form->Window() && Form->Window()->Surface == Surface) return Form;
    return nullptr;
}

std::string Printable(const std::string& Text)
{
    std::string Shown;
    // The bytes are taken as unsigned so that C >> 4 stays within 0 to 15: 0xE2 becomes "\xe2",
    // where a negative char would index outside Hex.
    for (unsigned char C : Text) {
        static const char Hex[] = "0123456789abcdef";
        if (C >= 0x20 && C < 0x7F)
            Shown += static_cast<char>(C);
        else
            Shown += std::string("\\x") + Hex[C >> 4] + Hex[C & 15];
    }
    return Shown;
}

} // namespace

std::string MonkeyMoves::Text()
{
    if (Chance(70)) return Texts[static_cast<std::size_t>(Below(static_cast<int>(Texts.size())))];
    std::string Digits = Chance(30) ? "-" : "";
    // The length is drawn once, 1 to 12 digits or now and then up to 300, far beyond any 32-bit
    // number; leading zeros can occur.
    for (int Count = 1 + Below(Chance(5) ? 300 : 12); Count > 0; --Count)
        Digits += static_cast<char>('0' + Below(10));
    return Digits;
}

vcl::SurfaceId MonkeyMoves::AnySurface(const vcl::HeadlessDisplay& Display)
{
    std::vector<vcl::SurfaceId> Shown = Display.VisibleSurfaces();
    return Shown.empty() ? vcl::NoSurface
                         : Shown[static_cast<std::size_t>(Below(static_cast<int>(Shown.size())))];
}

std::string MonkeyMoves::Send(vcl::HeadlessDisplay& Display)
{
    // The limits are cumulative, out of 100: 40 keys, 20 typing, 20 clicks, 3 drags, 3 close
    // requests, 8 focus changes, 4 clipboard changes and 2 waits.
    const int Kind = Below(100);
    if (Kind < 40) return Key(Display);
    if (Kind < 60) return Typing(Display);
    if (Kind < 80) return Click(Display);
    if (Kind < 83) return Drag(Display);
    const vcl::SurfaceId Surface = AnySurface(Display);
    if (Kind < 86) {
        Display.RequestClose(Surface);
        return "close request to surface " + std::to_string(Surface);
    }
    if (Kind < 94) {
        Display.ActivateSurface(Surface);
        return "focus to surface " + std::to_string(Surface);
    }
    if (Kind < 98) {
        // One time in ten the clipboard gets 10000 digits, for a very long paste; the description
        // shows just the first 40 bytes.
        Display.Clipboard = Chance(10) ? std::string(10000, '9') : Text();
        return "clipboard holds " + Printable(Display.Clipboard.substr(0, 40));
    }
    const int Milliseconds = Below(2000);
    Display.Wait(std::chrono::milliseconds(Milliseconds));
    return std::to_string(Milliseconds) + " ms pass";
}

std::string MonkeyMoves::Key(vcl::HeadlessDisplay& Display)
{
    const int Kind = Below(100);
    // Alt+R, Enter and Esc have shares of their own, 15, 15 and 8 in 100, on top of their chance
    // of being drawn from Keys.
    if (Kind < 15) {
        Display.PressKey('R', vcl::ModAlt, "r");
        return "Alt+R";
    }
    if (Kind < 30) {
        Display.PressKey(VK_RETURN, 0, "\r");
        return "Enter";
    }
    if (Kind < 38) {
        Display.PressKey(VK_ESCAPE, 0, "\x1b");
        return "Esc";
    }
    if (Kind < 90) {
        const KeyStroke& Stroke = Keys[static_cast<std::size_t>(Below(static_cast<int>(Keys.size())))];
        // Kinds 38 to 59 go without modifiers; 60 to 89 draw from Modifiers, which may still give
        // none.
        const unsigned Shift = Kind < 60 ? 0u : Modifiers[Below(static_cast<int>(std::size(Modifiers)))];
        // With Ctrl or Alt held the key carries no text; with Shift alone it keeps the text from
        // the table.
        Display.PressKey(Stroke.Key, Shift, Shift & (vcl::ModCtrl | vcl::ModAlt) ? "" : Stroke.Text);
        return "key " + std::to_string(Stroke.Key) + " with modifiers " + std::to_string(Shift);
    }
    // Key code, modifiers and text are drawn independently here, so they need not match as they
    // would on a keyboard.
    const unsigned Key = static_cast<unsigned>(Below(256));
    const unsigned Shift = Modifiers[Below(static_cast<int>(std::size(Modifiers)))];
    const std::string Typed = Chance(50) ? Text() : "";
    Display.PressKey(Key, Shift, Typed);
    return "key " + std::to_string(Key) + " with modifiers " + std::to_string(Shift) + " typing " +
           Printable(Typed);
}

std::string MonkeyMoves::Typing(vcl::HeadlessDisplay& Display)
{
    const std::string Typed = Text();
    if (Chance(30)) {
        Display.Commit(Typed);
        return "committed " + Printable(Typed);
    }
    Display.Type(Typed);
    return "typed " + Printable(Typed);
}

// At a control of a shown window half of the time, at any point of it otherwise.
std::string MonkeyMoves::Click(vcl::HeadlessDisplay& Display)
{
    const vcl::SurfaceId Surface = AnySurface(Display);
    TForm* Form = FormOf(Surface);
    if (!Form) return "no window to click";
    // Reaches ten pixels past the edges: a client width of 200 gives X from -10 to 209.
    int X = Below(Form->ClientWidth() + 20) - 10;
    int Y = Below(Form->ClientHeight() + 20) - 10;
    if (Form->ControlCount() > 0 && Chance(50)) {
        TControl* Target = Form->Controls(Below(Form->ControlCount()));
        // The middle of the control, in whole pixels: Left 8 and Width 121 give 8 + 60 = 68.
        X = Target->Left() + Target->Width() / 2;
        Y = Target->Top() + Target->Height() / 2;
    }
    const int Button = Chance(80) ? 1 : 2 + Below(2);
    const int Clicks = Chance(85) ? 1 : 2;
    // A double click is one press with a count of 2, not two presses; the release comes at the
    // same point.
    Display.MouseDown(Surface, X, Y, Button, Clicks);
    Display.MouseUp(Surface, X, Y, Button);
    return "click " + std::to_string(Clicks) + "x button " + std::to_string(Button) + " at " +
           std::to_string(X) + "," + std::to_string(Y) + " of surface " + std::to_string(Surface);
}

std::string MonkeyMoves::Drag(vcl::HeadlessDisplay& Display)
{
    const vcl::SurfaceId Surface = AnySurface(Display);
    TForm* Form = FormOf(Surface);
    if (!Form) return "no window to drag in";
    Display.MouseDown(Surface, Below(Form->ClientWidth()), Below(Form->ClientHeight()));
    // Zero to four moves, which may leave the window by up to 20 pixels sideways but not up or
    // down.
    for (int Step = Below(5); Step > 0; --Step)
        Display.MouseMove(Surface, Below(Form->ClientWidth() + 40) - 20, Below(Form->ClientHeight()));
    // One drag in ten ends without a release, so the actions after it meet a button still held
    // down.
    if (Chance(90)) Display.MouseUp(Surface, Below(Form->ClientWidth()), Below(Form->ClientHeight()));
    return "drag in surface " + std::to_string(Surface);
}

} // namespace monkey

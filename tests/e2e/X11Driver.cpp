#include "X11Driver.h"

#include "ExpectedBox.h"

namespace e2e {

std::map<scenario::Ability, std::string> X11Driver::Cannot() const
{
    return {{scenario::Ability::ReadEnabled,
             "X11 does not say whether a window takes input: that the main window refuses it shows in "
             "TheMainWindowIgnoresInputWhileTheDialogIsUp"}};
}

void X11Driver::Start()
{
    FApp.emplace(std::vector<std::string>{OPTIONAPP_PATH}, FServer.Name());
}

void X11Driver::Click(const std::string& Caption, TPoint At, int Button)
{
    FX.Click(FX.WaitForWindow(Caption), At.X, At.Y, static_cast<unsigned>(Button));
}

void X11Driver::Close(const std::string& Caption)
{
    FX.RequestClose(FX.WaitForWindow(Caption));
}

// xclip takes the selection and serves it until another client takes it; the program's own
// selection (the dialog's selected preset) is the previous owner to wait past.
bool X11Driver::Offer(const std::string& Text, bool Primary)
{
    const char* Selection = Primary ? "PRIMARY" : "CLIPBOARD";
    const Window Previous = FX.SelectionOwner(Selection);
    FOffers.emplace_back(std::vector<std::string>{"xclip", "-selection", Primary ? "primary" : "clipboard"},
                         FServer.Name(), Text);
    return FX.WaitForNewSelectionOwner(Selection, Previous) && FX.WaitForSelectionText(Selection, Text);
}

std::vector<scenario::TopLevel> X11Driver::Windows()
{
    std::vector<scenario::TopLevel> Shown;
    for (Window W : FX.ClientWindows()) {
        const auto [Width, Height] = FX.Size(W);
        Shown.push_back({FX.Caption(W), {Width, Height}});
    }
    return Shown;
}

std::string X11Driver::Focused()
{
    for (Window W : FX.ClientWindows())
        if (FX.WaitForFocus(W, 0) && FX.WaitForActive(W, 0)) return FX.Caption(W);
    return {};
}

// The box's pixels equal the in-memory display's rendering of a box with that text.
bool X11Driver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    const Window Box = FX.WaitForWindow(Caption);
    const vcl::PixelBuffer Expected = RenderMessageBox(Text, Kind);
    const vcl::PixelBuffer Seen = FX.WaitForPixels(Box, Expected);
    return Box != None && Seen.Width == Expected.Width && Seen.Height == Expected.Height &&
           Seen.Pixels == Expected.Pixels;
}

} // namespace e2e

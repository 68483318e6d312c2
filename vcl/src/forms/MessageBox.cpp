/*
 * Builds a modal dialog in code, shows it and destroys it when it closes. The builder's
 * constructor prepares the form, then places the icon if the kind is an error, then the text, then
 * the button. Each step records the edges it has used in FIconBottom, FContentRight and
 * FContentBottom, and the next one reads them, so the steps cannot be reordered. Take then hands
 * the finished form to ShowMessageBox, which runs it.
 */
#include "forms/MessageBox.h"

#include "forms/FrameMetrics.h"
#include "forms/Scaling.h"
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "graphics/StockImages.h"
#include "graphics/TextLayout.h"
#include "platform/Translations.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <memory>

namespace vcl {
namespace {

// The box's measures at 96 pixels per inch, scaled to the screen's density.
constexpr int Margin = 12;
constexpr int MaxTextWidth = 460;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
// A usual title bar: the caption in a bold sans-serif of 9 points beside the window's icon and
// three buttons of 20 pixels, each with 4 pixels around it, and 8 pixels at the title's ends.
// (Openbox's default theme takes some 110 pixels besides the caption.)
constexpr const char* TitleFontName = "DejaVu Sans";
constexpr int TitleFontHeight = -12;
// Four squares of 28 pixels (icon and three buttons) and 16 for the ends: 128 pixels besides the
// caption.
constexpr int TitleBarRoom = 4 * (20 + 2 * 4) + 2 * 8;

// Paints an icon enlarged by a whole factor, each of its pixels as a square of FScale by FScale.
class TIconView : public TGraphicControl
{
public:
    TIconView(TComponent* AOwner, const TIcon& Icon, int Scale)
        : TGraphicControl(AOwner), FIcon(Icon), FScale(Scale)
    {
        SetBounds(0, 0, Icon.Width() * Scale, Icon.Height() * Scale);
    }

    void Paint(TCanvas& Canvas) override
    {
        for (int Y = 0; Y < FIcon.Height(); ++Y)
            for (int X = 0; X < FIcon.Width(); ++X) {
                std::uint32_t Argb = FIcon.Argb()[static_cast<std::size_t>(Y * FIcon.Width() + X)];
                // Transparency is all or nothing here: alpha below 128 leaves the form visible,
                // the rest is painted opaque.
                if ((Argb >> 24) < 128) continue;
                // TColor has red in its lowest byte and the icon has blue there, so the two are
                // swapped: 0xFF112233 becomes 0x332211.
                TColor Color =
                    static_cast<TColor>(((Argb & 0xFF) << 16) | (Argb & 0xFF00) | ((Argb >> 16) & 0xFF));
                Canvas.FillRect(Bounds(X * FScale, Y * FScale, FScale, FScale), Color);
            }
    }

private:
    // Held by reference, so the icon must outlive the view.
    const TIcon& FIcon;
    int FScale;
};

class MessageBoxBuilder
{
public:
    MessageBoxBuilder(const AnsiString& Text, MessageKind Kind)
        : FPpi(Screen->PixelsPerInch()), FBox(std::make_unique<TForm>(Application))
    {
        FBox->SetBorderStyle(bsDialog);
        FBox->Alert = true;
        FBox->SetBorderIcons({biSystemMenu});
        // Set before PlaceButton, which measures the caption to find the least width of the box.
        FBox->Caption = Application->Title;
        // Scaled before PlaceText, which wraps and measures the text in this font.
        FBox->Font().Height = Scaled(FBox->Font().Height);
        int TextLeft = Scaled(Margin);
        if (Kind == MessageKind::Error) {
            // The icon grows in whole steps: factor 1 up to 191 pixels per inch, 2 from 192. Below
            // 96 the division gives 0, hence the lower bound of 1.
            auto* Icon = new TIconView(FBox.get(), ErrorIcon(), std::max(FPpi / 96, 1));
            Icon->SetParent(FBox.get());
            Icon->SetBounds(Scaled(Margin), Scaled(Margin), Icon->Width(), Icon->Height());
            TextLeft = Icon->BoundsRect().Right + Scaled(Margin);
            FIconBottom = Icon->BoundsRect().Bottom;
        }
        PlaceText(Text, TextLeft);
        PlaceButton();
    }

    // Leaves FBox null, so the builder is finished after this call.
    std::unique_ptr<TForm> Take() { return std::move(FBox); }

private:
    int Scaled(int Value) const { return ScaleRounded(Value, FPpi, 96); }

    void PlaceText(const AnsiString& Text, int TextLeft)
    {
        const TFont& Font = FBox->Font();
        FontEngine& Engine = FontEngine::Instance();
        FrameMetrics Frame = FrameFor(bsDialog);
        // What the screen leaves for text after the frame, all that lies left of the text, and the
        // right margin. The next line keeps Room at a button's width or more, even where the
        // screen has less.
        int ScreenRoom = Screen->Width() - Scaled(Frame.Horizontal()) - TextLeft - Scaled(Margin);
        int Room = std::max(std::min(Scaled(MaxTextWidth), ScreenRoom), Scaled(ButtonWidth));
        std::vector<std::string> Lines = WrapText(Font, Text, Room);
        int LineHeight = Engine.TextHeight(Font);
        // The three margins are those above the text, between text and button, and below the
        // button. At least one line is kept, so Lines.back() below has a line to work on.
        int MaxLines = std::max(
            (Screen->Height() - Scaled(Frame.Vertical() + 3 * Margin + ButtonHeight)) / LineHeight, 1);
        if (static_cast<int>(Lines.size()) > MaxLines) {
            Lines.resize(static_cast<std::size_t>(MaxLines));
            // The ellipsis tells the user that lines were dropped; it is added before the line is
            // fitted to Room, so that its own width counts.
            Lines.back() = Ellipsize(Font, Lines.back() + "\u2026", Room);
        }
        int Width = 0;
        for (std::string& Line : Lines) Width = std::max(Width, Engine.TextWidth(Font, Line));
        auto* Label = new TLabel(FBox.get());
        // An ampersand in a message is text, not the mark of an accelerator key.
        Label->ShowAccelChar = false;
        Label->SetParent(FBox.get());
        Label->SetAutoSize(false);
        std::string Joined;
        // The label gets the line breaks found above, since its width and height are computed from
        // these lines.
        for (std::size_t I = 0; I < Lines.size(); ++I) Joined += (I ? "\n" : "") + Lines[I];
        Label->Caption = Joined;
        int Height = LineHeight * static_cast<int>(Lines.size());
        int Top = Scaled(Margin);
        // Text lower than the icon is centred beside it: with Top 12, the icon's bottom at 44 and
        // text 16 high, Top becomes 12 + (44 - 12 - 16) / 2 = 20. FIconBottom is 0 without an
        // icon.
        if (FIconBottom > 0 && Height < FIconBottom - Top) Top += (FIconBottom - Top - Height) / 2;
        Label->SetBounds(TextLeft, Top, Width, Height);
        Label->SetWordWrap(true);
        FContentRight = TextLeft + Width;
        FContentBottom = std::max(Top + Height, FIconBottom);
    }

    void PlaceButton()
    {
        int TitleWidth = TitleBarWidth();
        int ClientWidth =
            std::max({FContentRight + Scaled(Margin), Scaled(ButtonWidth + 2 * Margin), TitleWidth});
        // The screen's limit is applied last and so wins over the widths wanted by text, button
        // and caption.
        ClientWidth = std::min(ClientWidth, Screen->Width() - Scaled(FrameFor(bsDialog).Horizontal()));
        auto* Button = new TButton(FBox.get());
        Button->SetParent(FBox.get());
        Button->Caption = Translated("OK");
        Button->Default = true;
        // With Default and Cancel on the same button, Enter and Esc both close the box with mrOk.
        Button->Cancel = true;
        Button->ModalResult = mrOk;
        int ButtonTop = FContentBottom + Scaled(Margin);
        Button->SetBounds((ClientWidth - Scaled(ButtonWidth)) / 2, ButtonTop, Scaled(ButtonWidth),
                          Scaled(ButtonHeight));
        FBox->SetClientWidth(ClientWidth);
        FBox->SetClientHeight(ButtonTop + Scaled(ButtonHeight) + Scaled(Margin));
        // Centring uses the outer size, so it has to follow the setting of the client size.
        FBox->SetLeft((Screen->Width() - FBox->Width()) / 2);
        FBox->SetTop((Screen->Height() - FBox->Height()) / 2);
    }

    // What the box's caption needs in a usual title bar, so that it is not cut there.
    int TitleBarWidth() const
    {
        TFont Title;
        Title.Name = TitleFontName;
        Title.Style = {fsBold};
        Title.Height = Scaled(TitleFontHeight);
        return FontEngine::Instance().TextWidth(Title, FBox->Caption()) + Scaled(TitleBarRoom);
    }

    int FPpi;
    std::unique_ptr<TForm> FBox;
    int FIconBottom = 0;
    int FContentRight = 0;
    int FContentBottom = 0;
};

} // namespace

void ShowMessageBox(const AnsiString& Text, MessageKind Kind)
{
    // The builder is a temporary that ends with this statement; Box owns the form from here, also
    // if ShowModal throws.
    std::unique_ptr<TForm> Box = MessageBoxBuilder(Text, Kind).Take();
    Box->ShowModal();
}

} // namespace vcl

void ShowMessage(const AnsiString& Msg)
{
    vcl::ShowMessageBox(Msg, vcl::MessageKind::Information);
}

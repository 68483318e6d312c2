#include "controls/PopupMenu.h"

#include "forms/Scaling.h"
#include "graphics/Canvas.h"
#include "graphics/Mnemonic.h"
#include "system/Utf8.h"
#include "vcl/Forms.h"

#include <algorithm>

namespace vcl {
namespace {

// The classic sizes at 96 pixels per inch, in pixels: the frame with its inner margin, the
// room above and below an item's text, a separator's height, the check-mark column left of
// the text and the room right of it.
constexpr int FrameWidth = 3;
constexpr int ItemPadding = 4;
constexpr int SeparatorHeight = 8;
constexpr int CheckColumn = 17;
constexpr int RightRoom = 30;

int Scaled(int Pixels)
{
    return ScaleRounded(Pixels, Application->Display().PixelsPerInch(), 96);
}

// The character a key chose, in lower case: the one it typed, else the letter or digit of its
// virtual key.
char32_t KeyCharacter(unsigned Key, const std::string& Typed)
{
    if (!Typed.empty()) return FoldCase(DecodeAt(Typed, 0));
    const bool LetterOrDigit = (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
    return LetterOrDigit ? FoldCase(Key) : 0;
}

} // namespace

TPoint PlacePopup(TPoint At, TSize Size, TSize Screen)
{
    int X = At.X + Size.cx > Screen.cx ? At.X - Size.cx : At.X;
    int Y = At.Y + Size.cy > Screen.cy ? At.Y - Size.cy : At.Y;
    X = std::clamp(X, 0, std::max(Screen.cx - Size.cx, 0));
    Y = std::clamp(Y, 0, std::max(Screen.cy - Size.cy, 0));
    return {X, Y};
}

PopupMenu::PopupMenu(std::vector<MenuItem> Items, const TFont& Font) : FItems(std::move(Items))
{
    FFont.Assign(Font);
    Layout();
}

PopupMenu::~PopupMenu()
{
    TakeDown();
}

void PopupMenu::TakeDown()
{
    if (FSurface == NoSurface) return;
    if (Application->Popup() == this) Application->SetPopup(nullptr);
    Application->Display().ReleaseInput(FSurface);
    Application->Display().DestroySurface(FSurface);
    FSurface = NoSurface;
}

void PopupMenu::Layout()
{
    PixelBuffer Nothing;
    TCanvas Measure(Nothing);
    Measure.Font.Assign(FFont);
    int Widest = 0;
    for (const MenuItem& Item : FItems) Widest = std::max(Widest, Measure.CaptionWidth(Item.Caption));
    const int Frame = Scaled(FrameWidth);
    FTextLeft = Scaled(CheckColumn);
    const int Width = 2 * Frame + FTextLeft + Widest + Scaled(RightRoom);
    int Y = Frame;
    for (const MenuItem& Item : FItems) {
        const int Height =
            Item.Separator() ? Scaled(SeparatorHeight) : Measure.TextHeight() + Scaled(ItemPadding);
        FItemRects.push_back({Frame, Y, Width - Frame, Y + Height});
        Y += Height;
    }
    FSize = {Width, Y + Frame};
}

std::optional<std::size_t> PopupMenu::Track(TPoint At, SurfaceId Owner)
{
    Display& Output = Application->Display();
    const TPoint Place = PlacePopup(At, FSize, Output.ScreenSize());
    SurfaceSpec Look;
    Look.Bounds = Bounds(Place.X, Place.Y, FSize.cx, FSize.cy);
    Look.Owner = Owner;
    Look.Popup = true;
    Look.Sizeable = false;
    FSurface = Output.CreateSurface(Look);
    FPixels.Resize(FSize.cx, FSize.cy);
    FDirty = true;
    FOpen = true;
    PaintPending();
    Output.ShowSurface(FSurface);
    Output.GrabInput(FSurface);
    Application->SetPopup(this);
    while (FOpen && !Application->Terminated()) Application->HandleMessage();
    TakeDown();
    return FChosen;
}

void PopupMenu::DispatchEvent(const Event& E)
{
    using Kind = Event::Kind;
    switch (E.Type) {
    case Kind::Key:
        return OnKey(E.Key, E.Text);
    case Kind::MouseDown:
    case Kind::MouseMove:
    case Kind::MouseUp:
        return OnPointer(E);
    case Kind::Close:
        return End(std::nullopt);
    case Kind::Expose:
        FDirty = true;
        return;
    default:
        return;
    }
}

void PopupMenu::OnKey(unsigned Key, const std::string& Typed)
{
    switch (Key) {
    case VK_ESCAPE:
        return End(std::nullopt);
    case VK_UP:
        return Step(-1);
    case VK_DOWN:
        return Step(1);
    case VK_RETURN:
        return End(FHighlighted);
    default:
        break;
    }
    // A translated menu may mark letters of another script, which the key types; a key that
    // types something else (an input method's kana) still finds a Latin mnemonic by its
    // virtual key, as "(&U)" after a Japanese item expects.
    for (const char32_t Wanted : {KeyCharacter(Key, Typed), KeyCharacter(Key, {})}) {
        if (!Wanted) continue;
        for (std::size_t I = 0; I < FItems.size(); ++I)
            if (CanAct(I) && MnemonicCharacter(FItems[I].Caption) == Wanted) return End(I);
    }
}

void PopupMenu::OnPointer(const Event& E)
{
    const TPoint At{E.X, E.Y};
    const std::optional<std::size_t> Item = ItemAt(At);
    switch (E.Type) {
    case Event::Kind::MouseDown:
        if (!TRect{0, 0, FSize.cx, FSize.cy}.Contains(At)) return End(std::nullopt);
        return Highlight(Item);
    case Event::Kind::MouseMove:
        return Highlight(Item);
    default:
        // The left or the right button chooses, as with every pop-up menu of the desktop.
        if (Item && E.Button != 2) End(Item);
        return;
    }
}

bool PopupMenu::CanAct(std::size_t Index) const
{
    return !FItems[Index].Separator() && FItems[Index].Enabled;
}

std::optional<std::size_t> PopupMenu::ItemAt(TPoint P) const
{
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItemRects[I].Contains(P) && CanAct(I)) return I;
    return std::nullopt;
}

void PopupMenu::Step(int Direction)
{
    const std::size_t Count = FItems.size();
    if (Count == 0) return;
    const std::size_t Start = FHighlighted ? *FHighlighted : Direction > 0 ? Count - 1 : 0;
    const std::size_t Stride = Direction > 0 ? 1 : Count - 1;
    for (std::size_t K = 1; K <= Count; ++K) {
        const std::size_t I = (Start + K * Stride) % Count;
        if (CanAct(I)) return Highlight(I);
    }
}

void PopupMenu::Highlight(std::optional<std::size_t> Index)
{
    if (Index == FHighlighted) return;
    FHighlighted = Index;
    FDirty = true;
}

void PopupMenu::End(std::optional<std::size_t> Chosen)
{
    FChosen = Chosen;
    FOpen = false;
}

void PopupMenu::PaintPending()
{
    if (!FDirty || FSurface == NoSurface) return;
    FDirty = false;
    TCanvas Canvas(FPixels);
    Canvas.Font.Assign(FFont);
    Paint(Canvas);
    Application->Display().Present(FSurface, FPixels, {0, 0, FSize.cx, FSize.cy});
}

void PopupMenu::Paint(TCanvas& Canvas) const
{
    const TRect All{0, 0, FSize.cx, FSize.cy};
    Canvas.FillRect(All, clMenu);
    Canvas.DrawPopupEdge(All);
    for (std::size_t I = 0; I < FItems.size(); ++I) PaintItem(Canvas, I);
}

// A separator is an etched line, a shadow over a highlight; an item that cannot act is
// embossed, its text in the highlight colour one pixel down and right under the shadow's.
void PopupMenu::PaintItem(TCanvas& Canvas, std::size_t Index) const
{
    const TRect R = FItemRects[Index];
    const MenuItem& Item = FItems[Index];
    if (Item.Separator()) {
        const int Y = R.Top + R.Height() / 2 - 1;
        Canvas.FillRect({R.Left + 1, Y, R.Right - 1, Y + 1}, clBtnShadow);
        Canvas.FillRect({R.Left + 1, Y + 1, R.Right - 1, Y + 2}, clBtnHighlight);
        return;
    }
    const int X = R.Left + FTextLeft;
    const int Y = R.Top + (R.Height() - Canvas.TextHeight()) / 2;
    if (!Item.Enabled) {
        Canvas.DrawCaption(X + 1, Y + 1, Item.Caption, clBtnHighlight, true);
        Canvas.DrawCaption(X, Y, Item.Caption, clBtnShadow, true);
        return;
    }
    const bool Lit = FHighlighted == Index;
    if (Lit) Canvas.FillRect(R, clHighlight);
    Canvas.DrawCaption(X, Y, Item.Caption, Lit ? clHighlightText : clMenuText, true);
}

} // namespace vcl

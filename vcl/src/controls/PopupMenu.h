// A pop-up menu as the classic desktop draws it and drives it: a raised frame of items, the
// highlighted one on the selection colour, etched separators, greyed embossed items that
// cannot act. It opens at a point of the screen, holds the keyboard and the pointer while it
// is open, and ends when an item is chosen or when it is dismissed: Esc, a click outside it,
// or the display taking it away.
//
// Keys: Up and Down move the highlight over the items that can act, wrapping around; Enter
// chooses the highlighted item (and with none closes the menu); a mnemonic letter chooses
// its item at once, if it can act. The mouse
// highlights the item under it, and releasing a button over an item chooses it.
#pragma once

#include "forms/PopupWindow.h"
#include "platform/Display.h"
#include "vcl/Graphics.h"

#include <optional>
#include <string>
#include <vector>

class TCanvas;

namespace vcl {

struct MenuItem
{
    // With "&" before the mnemonic letter; "-" for a separator.
    std::string Caption;
    bool Enabled = true;

    bool Separator() const { return Caption == "-"; }
};

// Where a pop-up of Size opened at At goes on a screen of Screen: below and right of At, or
// above or left of it where it would cross the screen's edge, and never off the screen.
TPoint PlacePopup(TPoint At, TSize Size, TSize Screen);

class PopupMenu final : public PopupWindow
{
public:
    PopupMenu(std::vector<MenuItem> Items, const TFont& Font);
    ~PopupMenu() override;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Opens the menu at At on the screen, above Owner, and runs the loop until it ends; the
    // index of the chosen item, if one was.
    std::optional<std::size_t> Track(TPoint At, SurfaceId Owner);

    const std::vector<MenuItem>& Items() const { return FItems; }
    std::optional<std::size_t> Highlighted() const { return FHighlighted; }
    // Where an item is, in the menu's client coordinates.
    TRect ItemRect(std::size_t Index) const { return FItemRects.at(Index); }
    TSize Size() const { return FSize; }

    SurfaceId Surface() const override { return FSurface; }
    void DispatchEvent(const Event& E) override;
    void PaintPending() override;

private:
    void Layout();
    // Off the screen, the input released; also when the loop is left by an exception.
    void TakeDown();
    void OnKey(unsigned Key, const std::string& Typed);
    void OnPointer(const Event& E);
    bool CanAct(std::size_t Index) const;
    std::optional<std::size_t> ItemAt(TPoint P) const;
    void Step(int Direction);
    void Highlight(std::optional<std::size_t> Index);
    void End(std::optional<std::size_t> Chosen);
    void Paint(TCanvas& Canvas) const;
    void PaintItem(TCanvas& Canvas, std::size_t Index) const;

    std::vector<MenuItem> FItems;
    TFont FFont;
    std::vector<TRect> FItemRects;
    TSize FSize;
    int FTextLeft = 0;
    SurfaceId FSurface = NoSurface;
    PixelBuffer FPixels;
    bool FDirty = true;
    bool FOpen = false;
    std::optional<std::size_t> FHighlighted;
    std::optional<std::size_t> FChosen;
};

} // namespace vcl

// An input method's pre-edit inside an edit box: shown at the caret in the classic style
// (underlined, with the segment being converted marked) and no part of the box's text until
// the input method commits it.
#pragma once

#include "platform/Display.h"
#include "vcl/Graphics.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TCanvas;

namespace vcl {

class EditComposition
{
public:
    bool Active() const { return !FCurrent.Text.empty(); }
    const Composition& Current() const { return FCurrent; }
    // Whether it differs from the pre-edit shown until now.
    bool Set(const Composition& Next);
    void Clear() { FCurrent = {}; }

    // Text as the box shows it: with the pre-edit inserted at byte At.
    std::string Shown(std::string_view Text, std::size_t At) const;

    // Underlines the pre-edit, shown from byte At on, and draws its segment in the selection's
    // colours: XOf gives the x of a byte of the shown text, Y and Height the line's cell.
    void Paint(TCanvas& Canvas, const std::function<int(std::size_t)>& XOf, std::size_t At, int Y,
               int Height) const;

private:
    Composition FCurrent;
};

} // namespace vcl

#include "graphics/Mnemonic.h"

namespace vcl {

ShownCaption StripMnemonic(std::string_view Caption)
{
    ShownCaption Shown;
    Shown.Text.reserve(Caption.size());
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] != '&') {
            Shown.Text += Caption[I];
            continue;
        }
        if (++I == Caption.size()) break;
        if (Caption[I] != '&' && !Shown.Mnemonic) Shown.Mnemonic = Shown.Text.size();
        Shown.Text += Caption[I];
    }
    return Shown;
}

} // namespace vcl

#include "accessibility/Accessible.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <cctype>

namespace vcl::a11y {
namespace {

// Whether Label sits left of Box, its middle within the box's height.
bool LeftOfOnSameRow(const TControl& Label, const TControl& Box)
{
    const TRect L = Label.BoundsRect();
    const TRect B = Box.BoundsRect();
    const int Middle = (L.Top + L.Bottom) / 2;
    return L.Right <= B.Left && Middle >= B.Top && Middle < B.Bottom;
}

const TLabel* LabelByFocusControl(const TWinControl& Container, const TControl& Box)
{
    for (int I = 0; I < Container.ControlCount(); ++I) {
        const TControl* Child = Container.Controls(I);
        if (const auto* Label = dynamic_cast<const TLabel*>(Child); Label && Label->FocusControl == &Box)
            return Label;
        if (const auto* Inner = dynamic_cast<const TWinControl*>(Child))
            if (const TLabel* Found = LabelByFocusControl(*Inner, Box)) return Found;
    }
    return nullptr;
}

const TLabel* LabelByPosition(const TWinControl& Container, const TControl& Box)
{
    const TLabel* Nearest = nullptr;
    for (int I = 0; I < Container.ControlCount(); ++I) {
        const auto* Label = dynamic_cast<const TLabel*>(Container.Controls(I));
        if (!Label || !Label->Visible() || !LeftOfOnSameRow(*Label, Box)) continue;
        if (!Nearest || Label->Left() > Nearest->Left()) Nearest = Label;
    }
    return Nearest;
}

std::string CaptionShown(const TControl& Control)
{
    const auto* Label = dynamic_cast<const TLabel*>(&Control);
    return Label && !Label->ShowAccelChar ? Control.GetText() : WithoutAccelerators(Control.GetText());
}

} // namespace

std::string WithoutAccelerators(const std::string& Caption)
{
    std::string Shown;
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
        Shown += Caption[I];
    }
    return Shown;
}

const TControl* LabelOf(const TControl* Box)
{
    if (!dynamic_cast<const TEdit*>(Box)) return nullptr;
    if (const TForm* Form = Box->ParentForm())
        if (const TLabel* Label = LabelByFocusControl(*Form, *Box)) return Label;
    return Box->Parent() ? LabelByPosition(*Box->Parent(), *Box) : nullptr;
}

std::string NameOf(const TControl* Object)
{
    if (!Object) return Application ? Application->Title : std::string();
    if (dynamic_cast<const TEdit*>(Object)) {
        const TControl* Label = LabelOf(Object);
        return Label ? NameOf(Label) : std::string();
    }
    return CaptionShown(*Object);
}

std::string DescriptionOf(const TControl*)
{
    // Nothing in the layer carries more than a name yet (no hints).
    return {};
}

std::string KeyBindingOf(const TControl* Object)
{
    const auto* Label = dynamic_cast<const TLabel*>(Object);
    if (!dynamic_cast<const TButton*>(Object) && !(Label && Label->ShowAccelChar)) return {};
    const unsigned Letter = Object->Mnemonic();
    if (!Letter) return {};
    return std::string("<Alt>") + static_cast<char>(std::tolower(static_cast<int>(Letter)));
}

} // namespace vcl::a11y

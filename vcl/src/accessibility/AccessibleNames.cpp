/*
 * Derives what an object is called from the description it gives of itself. NameOf takes the
 * described name, or else the caption without its mnemonic marks; for an object that is
 * NamedByLabel it takes the name of the label LabelOf finds. LabelOf first searches the whole form
 * for a label that names the box outright and only then goes by position among the box's siblings.
 */
#include "accessibility/Accessible.h"
#include "vcl/Forms.h"

#include <cctype>

namespace vcl::a11y {
namespace {

bool IsLabel(const TControl& Control)
{
    return RoleOf(&Control) == Role::Label;
}

// Whether Label sits left of Box, its middle within the box's height.
bool LeftOfOnSameRow(const TControl& Label, const TControl& Box)
{
    // The two rectangles are compared directly, so both controls must have the same parent. A
    // label from 14 to 27 has its middle at 20 and matches a box from 10 to 31.
    const TRect L = Label.BoundsRect();
    const TRect B = Box.BoundsRect();
    const int Middle = (L.Top + L.Bottom) / 2;
    return L.Right <= B.Left && Middle >= B.Top && Middle < B.Bottom;
}

const TControl* LabelNaming(const TWinControl& Container, const TControl& Box)
{
    // Depth first and without regard to visibility, so a hidden label still names its box; the
    // first match wins.
    for (int I = 0; I < Container.ControlCount(); ++I) {
        const TControl* Child = Container.Controls(I);
        if (const Description Self = Describe(*Child); Self.Role == Role::Label && Self.Names == &Box)
            return Child;
        if (const auto* Inner = dynamic_cast<const TWinControl*>(Child))
            if (const TControl* Found = LabelNaming(*Inner, Box)) return Found;
    }
    return nullptr;
}

const TControl* LabelByPosition(const TWinControl& Container, const TControl& Box)
{
    const TControl* Nearest = nullptr;
    for (int I = 0; I < Container.ControlCount(); ++I) {
        const TControl* Label = Container.Controls(I);
        if (!Label->Visible() || !IsLabel(*Label) || !LeftOfOnSameRow(*Label, Box)) continue;
        // Every candidate ends at or before the box's left edge, so the one starting furthest
        // right counts as nearest; on a tie the earlier one stays.
        if (!Nearest || Label->Left() > Nearest->Left()) Nearest = Label;
    }
    return Nearest;
}

} // namespace

std::string WithoutAccelerators(const std::string& Caption)
{
    std::string Shown;
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        // The character after an "&" is kept whatever it is: "&Open" gives "Open" and "A && B"
        // gives "A & B". An "&" at the very end marks nothing and stays.
        if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
        Shown += Caption[I];
    }
    return Shown;
}

const TControl* LabelOf(const TControl* Box)
{
    if (!Box || !Describe(*Box).NamedByLabel) return nullptr;
    if (const TForm* Form = Box->ParentForm())
        if (const TControl* Label = LabelNaming(*Form, *Box)) return Label;
    return Box->Parent() ? LabelByPosition(*Box->Parent(), *Box) : nullptr;
}

std::string NameOf(const TControl* Object)
{
    if (!Object) return Application ? Application->Title : std::string();
    Description Self = Describe(*Object);
    if (Self.NamedByLabel) {
        const TControl* Label = LabelOf(Object);
        // Without a label the name is empty: the box's own text is its content, not its name.
        return Label ? NameOf(Label) : std::string();
    }
    return Self.Name ? std::move(*Self.Name) : WithoutAccelerators(Object->GetText());
}

std::string DescriptionOf(const TControl*)
{
    // Nothing in the layer carries more than a name yet (no hints).
    return {};
}

std::string KeyBindingOf(const TControl* Object)
{
    const unsigned Letter = Object ? Describe(*Object).Mnemonic : 0;
    if (!Letter) return {};
    return std::string("<Alt>") + static_cast<char>(std::tolower(static_cast<int>(Letter)));
}

} // namespace vcl::a11y

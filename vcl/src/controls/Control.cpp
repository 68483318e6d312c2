/*
 * Holds what controls share: place, text, visibility, enabled state, font, colour and the link to
 * a parent. Setters such as SetBounds and SetColor return early when nothing changes, and
 * otherwise store the value and call Invalidate, which climbs the parent chain to the form and
 * marks the control's rectangle there. Fonts travel the other way, from a parent down to the
 * children that still follow it.
 */
#include "classes/PropertyTable.h"
#include "graphics/GraphicsProperties.h"
#include "vcl/Forms.h"

#include <cctype>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl()
{
    // The form is told while the parent chain still leads to it; once the parent is cleared,
    // ParentForm could no longer find it.
    if (TForm* Form = ParentForm()) Form->ControlRemoved(this);
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* Value)
{
    if (Value == FParent) return;
    if (FParent) {
        // The old place must be marked before the control is removed, because its form is found
        // through the parent.
        Invalidate();
        FParent->RemoveControl(this);
    }
    FParent = Value;
    if (FParent) {
        FParent->InsertControl(this);
        // A control that follows its parent's font takes the new parent's at once.
        if (FParentFont) SetParentFont(true);
        Invalidate();
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TRect Bounds = ::Bounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    if (Bounds == FBounds) return;
    // Called on both sides of the change, so the rectangle being left and the one being taken are
    // both marked. A button moved from 0 to 100 across would otherwise leave its old picture
    // behind.
    Invalidate();
    FBounds = Bounds;
    Invalidate();
}

void TControl::SetText(const AnsiString& Value)
{
    if (Value == FText) return;
    FText = Value;
    TextChanged();
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible) return;
    // ParentForm and the rectangle don't depend on FVisible, so this marks the same area before
    // and after the change.
    Invalidate();
    FVisible = Value;
    Invalidate();
    if (TForm* Form = ParentForm(); !Value && Form && Form != this) Form->ControlDisabled(this);
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    TForm* Form = ParentForm();
    // A form looks the same whether it takes input or not (a modal dialog's owner, say); its
    // controls show their own state.
    if (Form == this) return;
    Invalidate();
    if (!Value && Form) Form->ControlDisabled(this);
}

bool TControl::Usable() const
{
    // One hidden or disabled ancestor, the form included, is enough to make the control unusable.
    for (const TControl* Control = this; Control; Control = Control->FParent)
        if (!Control->FVisible || !Control->FEnabled) return false;
    return true;
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (FParentFont && FParent) {
        // The font is copied, not shared, so a later change to the parent's font reaches this
        // control only through another SetParentFont(true).
        FFont.Assign(FParent->Font());
        NotifyFontChanged();
    }
}

void TControl::NotifyFontChanged()
{
    FontChanged();
    // SetParentFont copies the font into the child and calls back here for the child's own
    // children, so a change runs down the whole tree and stops at a control with a font of its
    // own.
    if (auto* Container = dynamic_cast<TWinControl*>(this))
        for (int I = 0; I < Container->ControlCount(); ++I)
            if (Container->Controls(I)->ParentFont()) Container->Controls(I)->SetParentFont(true);
}

void TControl::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Invalidate();
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

TForm* TControl::ParentForm() const
{
    const TControl* Control = this;
    while (Control->FParent) Control = Control->FParent;
    // The topmost control may be no form, as when a panel has not been placed yet, and the result
    // is then null. A form without a parent gets itself.
    return dynamic_cast<TForm*>(const_cast<TControl*>(Control));
}

TPoint TControl::FormOrigin() const
{
    TPoint Origin;
    // The topmost control's own position is left out, so the result is relative to it. A box at
    // 10,20 in a panel at 100,50 on the form gives 110,70.
    for (const TControl* Control = this; Control->FParent; Control = Control->FParent) {
        Origin.X += Control->Left();
        Origin.Y += Control->Top();
    }
    return Origin;
}

void TControl::Invalidate()
{
    TForm* Form = ParentForm();
    // A form marks its whole client area, and a control on no form has nothing to mark.
    if (!Form || Form == this) {
        if (Form) Form->InvalidateRect(Form->ClientArea());
        return;
    }
    TPoint Origin = FormOrigin();
    Form->InvalidateRect(ClientRect().Offset(Origin.X, Origin.Y));
}

TFont& TControl::LayoutFont()
{
    // Whoever asks for this font is about to set it, so the control stops following its parent;
    // the next change there would otherwise overwrite the setting.
    FParentFont = false;
    return FFont;
}

void TControl::Loaded()
{
    NotifyFontChanged();
}

void TControl::ScaleContent(int, int) {}

void TControl::Paint(TCanvas&) {}

bool TControl::KeyDown(WORD&, TShiftState)
{
    return false;
}

bool TControl::TextInput(std::string_view)
{
    return false;
}

void TControl::MouseDown(TMouseButton, TShiftState, int, int, int) {}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}

unsigned TControl::Mnemonic() const
{
    // Finds the character after the first single ampersand and skips doubled ones: "Save && E&xit"
    // gives 'X'. An ampersand at the very end marks nothing, and 0 means there is no mnemonic.
    for (std::size_t I = 0; I + 1 < FText.size(); ++I) {
        if (FText[I] != '&') continue;
        if (FText[I + 1] == '&') {
            ++I;
            continue;
        }
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(FText[I + 1])));
    }
    return 0;
}

void TControl::DescribeAccessible(vcl::a11y::Description&) const
{
    // A control of no known kind is a panel named by its caption, as a description starts.
}

const vcl::PropertyTable& TControl::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TComponent::ClassProperties(),
        {
            IntegerProperty<TControl>("Left", [](TControl& C, int V) { C.SetLeft(V); }),
            IntegerProperty<TControl>("Top", [](TControl& C, int V) { C.SetTop(V); }),
            IntegerProperty<TControl>("Width", [](TControl& C, int V) { C.SetWidth(V); }),
            IntegerProperty<TControl>("Height", [](TControl& C, int V) { C.SetHeight(V); }),
            StringProperty<TControl>("Caption", [](TControl& C, const std::string& V) { C.Caption = V; }),
            BooleanProperty<TControl>("Visible", [](TControl& C, bool V) { C.SetVisible(V); }),
            BooleanProperty<TControl>("Enabled", [](TControl& C, bool V) { C.SetEnabled(V); }),
            Property<TControl>("Color", AsColor, [](TControl& C, TColor V) { C.SetColor(V); }),
            {"Font",
             {},
             [](TPersistent& C) -> TPersistent& { return static_cast<TControl&>(C).LayoutFont(); }},
            BooleanProperty<TControl>("ParentFont", [](TControl& C, bool V) { C.SetParentFont(V); }),
            IgnoredProperty("ParentColor"),
            EventProperty<TControl>("OnClick", &TControl::OnClick),
        });
    return Table;
}

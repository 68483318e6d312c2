// Controls: the tree of controls inside a form, their geometry, focus, keys and mouse.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Windows.h"

#include <string_view>

class TCanvas;
class TButton;
class TWinControl;
class TForm;
namespace vcl {
struct Composition;
namespace a11y {
struct Description;
} // namespace a11y
} // namespace vcl

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

enum class TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};
using enum TMouseButton;

// A rectangle of a form that shows something and may react to the mouse. Controls have no
// window of their own: the form they sit in delivers their input and paints them.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* Value);

    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    TRect BoundsRect() const { return FBounds; }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }

    // The control's text: the caption of a label, button or form, the contents of an edit box.
    virtual AnsiString GetText() const { return FText; }
    virtual void SetText(const AnsiString& Value);
    TProperty<TControl, AnsiString, &TControl::GetText, &TControl::SetText> Text{*this};
    TProperty<TControl, AnsiString, &TControl::GetText, &TControl::SetText> Caption{*this};

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    // Visible and enabled, and so are all its parents.
    bool Usable() const;

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    // With ParentFont the control takes its parent's font.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    // Call after changing Font's fields, to repaint and to pass the font on to children.
    void NotifyFontChanged();
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    TNotifyEvent OnClick;
    virtual void Click();

    // The form this control sits in, or null while it has none.
    TForm* ParentForm() const;
    // Position of the control's client origin in its form's client area.
    TPoint FormOrigin() const;

    // The form scales the control's bounds and font by M / D; this scales the rest.
    virtual void ScaleContent(int M, int D);

    // Mark the control for repainting; the form paints it before it next waits for input.
    void Invalidate();
    virtual void Paint(TCanvas& Canvas);

    // Input, delivered by the form. Key handlers return true when they used the key.
    virtual bool KeyDown(WORD& Key, TShiftState Shift);
    virtual bool TextInput(std::string_view Typed);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, int Clicks);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // The letter after a single "&" in the caption, upper-case; 0 for none.
    unsigned Mnemonic() const;
    // What pressing the control's mnemonic does; false if the control has nothing to do.
    virtual bool MnemonicPressed() { return false; }

    // What the control is to a screen reader: its role, name, states and actions. A class
    // fills in what differs from its base class's description (accessibility/Description.h).
    virtual void DescribeAccessible(vcl::a11y::Description& Into) const;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    void Loaded() override;
    // Called after the text changed, to repaint and resize.
    virtual void TextChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }

private:
    // The font as a layout sets it: the control keeps it rather than its parent's.
    TFont& LayoutFont();

    TWinControl* FParent = nullptr;
    TRect FBounds;
    AnsiString FText;
    bool FVisible = true;
    bool FEnabled = true;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
};

using TGraphicControl = TControl;

// A control that can hold the keyboard focus and contain other controls.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<std::size_t>(Index)); }

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }

    virtual bool CanFocus() const;
    void SetFocus();
    bool Focused() const;

    // The deepest visible child at P (in this control's client coordinates), or null.
    TControl* ControlAt(TPoint P) const;

    // Focus moved to or away from this control. Keyboard says whether Tab or the form
    // moved it there, as opposed to the mouse.
    virtual void DoEnter(bool Keyboard);
    virtual void DoExit();

    // The input method's pre-edit while the control has the focus; an empty one ends it.
    virtual void CompositionChanged(const vcl::Composition&) {}

    // Focusable while it is a tab stop.
    void DescribeAccessible(vcl::a11y::Description& Into) const override;

    // A layout's ImeName asks for an input method while the control has the focus; the
    // user's own serves for any name.
    AnsiString ImeName;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
    int FTabOrder = -1;
    bool FTabStop = false;
};

// StdCtrls: labels, edit boxes and push buttons.
#pragma once

#include "vcl/Controls.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vcl {
class EditComposition;
class EditText;
class EditUndo;
class TextColumns;
struct TextSpan;
} // namespace vcl

class TLabel : public TGraphicControl
{
public:
    explicit TLabel(TComponent* AOwner);

    // With AutoSize the label is as wide and high as its caption in its font.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Word-wrapped labels keep their width and grow downwards.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // The control that its mnemonic focuses.
    TWinControl* FocusControl = nullptr;
    // Without it, "&" shows as it is and marks no mnemonic.
    bool ShowAccelChar = true;
    // The caption as it shows, in lines.
    std::vector<std::string> Lines() const;

    void Paint(TCanvas& Canvas) override;
    bool MnemonicPressed() override;
    // A label, which names its FocusControl or the box beside it.
    void DescribeAccessible(vcl::a11y::Description& Into) const override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
    bool FWordWrap = false;
};

// A single-line edit box. Its text never holds a line break or another control character.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

    // The most characters (code points) the user can type or paste into the box, as the
    // classic single-line edit control allows by default; it keeps the box's memory and its
    // pixel offsets small. Typing or pasting past the limit inserts the characters that fit
    // and beeps; nothing already in the box is lost. Text the program sets is not cut.
    static constexpr int DefaultMaxLength = 32767;
    // A limit below the default; 0, as a layout leaves it, is the default.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);

    AnsiString GetText() const override;
    void SetText(const AnsiString& Value) override;

    int SelStart() const;
    int SelLength() const;
    AnsiString SelText() const;
    void SelectAll();
    // Selects from Anchor to Caret (byte offsets, either order; equal: only the caret moves).
    void SetSelection(int Anchor, int Caret);
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // One level, as the classic box has it: a second Undo redoes what the first undid.
    // Setting the text from code clears it.
    bool CanUndo() const;
    void Undo();
    void ClearUndo();

    // Byte offset of the caret in the text.
    int CaretPosition() const;
    // First pixel column of the text that shows, when the text is wider than the box.
    int ScrollOffset() const { return FScroll; }

    bool KeyDown(WORD& Key, TShiftState Shift) override;
    bool TextInput(std::string_view Typed) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, int Clicks) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEnter(bool Keyboard) override;
    void DoExit() override;
    void Paint(TCanvas& Canvas) override;
    // The pre-edit shows at the caret; Enter and Esc then belong to the input method.
    void CompositionChanged(const vcl::Composition& Preedit) override;
    // Editable single-line text, named by its label; its action presses Enter in it.
    void DescribeAccessible(vcl::a11y::Description& Into) const override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

    // Whether the blinking caret is in its visible phase.
    bool CaretShown() const { return FCaretOn; }
    // Where the text starts, left of the scrolling, inside the border.
    TRect TextArea() const;
    // The pixel column of the client area where the character boundary at or before Byte
    // shows, and the byte where the character that shows in column X starts (none: no
    // character shows there). Both are looked up in the measured text, not measured again.
    int ColumnOf(std::size_t Byte) const;
    std::optional<std::size_t> ByteShownAt(int X) const;
    // Puts Inserted in place of the bytes [From, To) as the user's own edit from outside the
    // program (assistive technology): cleaned and cut to the limit as a paste is, one step
    // of the undo. True when all of it went in; a text refused whole changes nothing.
    bool ReplaceAsUser(std::size_t From, std::size_t To, std::string_view Inserted);

private:
    std::size_t Limit() const;
    // Puts what the user typed or pasted in place of the bytes [From, To) (or the
    // selection), within the limit; true when all of it fitted.
    bool ReplaceWithin(std::size_t From, std::size_t To, std::string_view Typed);
    bool ReplaceSelectionWithin(std::string_view Typed);
    void Edited();
    void ScrollToCaret();
    int ByteAt(int X) const;
    // The text's columns in the control's font, measured again only after either changed.
    const vcl::TextColumns& Columns() const;
    // Where the selection shows in Shown, the text as it is drawn: one span, or several in
    // text of two directions.
    std::vector<vcl::TextSpan> SelectionSpans(std::string_view Shown) const;
    void RestartBlink();
    void StopBlink();
    // The selection is offered to other programs as the primary selection, which a middle
    // click pastes.
    void OfferSelection();
    void PastePrimary(int At);
    // The caret's byte in the text as it shows, with the pre-edit; tells the display there.
    std::size_t ShownCaret() const;
    void TellCaret();

    std::unique_ptr<vcl::EditText> FModel;
    std::unique_ptr<vcl::EditComposition> FComposition;
    std::unique_ptr<vcl::EditUndo> FUndo;
    std::unique_ptr<vcl::TextColumns> FColumns;
    int FScroll = 0;
    bool FSelecting = false;
    bool FCaretOn = false;
    unsigned FBlinkTimer = 0;
    std::string FOffered;
    int FMaxLength = 0;
};

// A push button: pressed by a click, by Space or Enter while it has the focus, by Enter as
// the default button, by Esc as the cancel button, and by its mnemonic.
class TButton : public TWinControl
{
public:
    explicit TButton(TComponent* AOwner);

    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;

    // Sets the form's ModalResult from the button's first, then runs OnClick.
    void Click() override;
    bool MnemonicPressed() override;

    // Held down by the mouse or the keyboard, drawn sunken.
    bool Down() const { return FDown; }

    bool KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, int Clicks) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEnter(bool Keyboard) override;
    void DoExit() override;
    void Paint(TCanvas& Canvas) override;
    // A push button, pressed by its action and by its mnemonic.
    void DescribeAccessible(vcl::a11y::Description& Into) const override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    // Draws the face's content (caption, and a glyph in derived buttons) inside Area.
    virtual void PaintContent(TCanvas& Canvas, const TRect& Area);
    // The caption with its top-left corner at (X, Y), greyed when disabled.
    void PaintCaption(TCanvas& Canvas, int X, int Y) const;
    // The focused button carries the dark default frame; while no button has the focus,
    // the Default button does.
    bool ShowsDefaultFrame() const;

private:
    void SetDown(bool Value);

    bool FDown = false;
    bool FMouseHeld = false;
};

// This header's controls, known to layouts by their names (see vcl::RegisterClass).
inline const bool TLabelRegistered = vcl::RegisterClass<TLabel>("TLabel");
inline const bool TEditRegistered = vcl::RegisterClass<TEdit>("TEdit");
inline const bool TButtonRegistered = vcl::RegisterClass<TButton>("TButton");

// The text of a single-line edit box with its caret and selection, apart from keys, mouse
// and pixels. Every change goes through Replace, which keeps the invariants: caret and
// anchor sit on grapheme cluster boundaries inside the text (Graphemes.h: a base and its
// marks, an emoji sequence, a flag are one character to the user, and nothing splits one),
// and the text holds no line break or other control character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

class EditText
{
public:
    const std::string& Text() const { return FText; }
    std::size_t Caret() const { return FCaret; }
    std::size_t Anchor() const { return FAnchor; }
    std::size_t SelStart() const { return FCaret < FAnchor ? FCaret : FAnchor; }
    std::size_t SelEnd() const { return FCaret < FAnchor ? FAnchor : FCaret; }
    bool HasSelection() const { return FCaret != FAnchor; }
    std::string SelectedText() const { return FText.substr(SelStart(), SelEnd() - SelStart()); }

    // Replaces the whole text; the caret goes to the start.
    void SetText(std::string_view Text);
    // Replaces [From, To), widened to whole clusters, with Text, cleaned of control
    // characters; the caret follows the inserted text, past the cluster it may have joined.
    // Out-of-range arguments are clamped.
    void Replace(std::size_t From, std::size_t To, std::string_view Text);
    void ReplaceSelection(std::string_view Text) { Replace(SelStart(), SelEnd(), Text); }

    // Moves the caret to the start of the cluster Position lies in; with Extend the anchor
    // stays, selecting what lies between.
    void MoveCaret(std::size_t Position, bool Extend);
    void Select(std::size_t From, std::size_t To);
    void SelectAll() { Select(0, FText.size()); }

    // Without a selection, Backspace removes the last character of the cluster before the
    // caret (a mark, a vowel sign, a jamo: what was typed last), and the whole cluster when
    // it is a picture (an emoji sequence, a flag); Delete removes the cluster after it.
    void DeleteBackward();
    void DeleteForward();

    std::size_t ClusterLeft(std::size_t Position) const;
    std::size_t ClusterRight(std::size_t Position) const;
    std::size_t WordLeft(std::size_t Position) const;
    std::size_t WordRight(std::size_t Position) const;
    // The word (or run of blanks) around Position, as a selection.
    void SelectWordAt(std::size_t Position);

private:
    std::size_t Clamp(std::size_t Position) const;
    // Replaces [From, To), character boundaries, with Clean.
    void Splice(std::size_t From, std::size_t To, std::string_view Clean);

    std::string FText;
    std::size_t FCaret = 0;
    std::size_t FAnchor = 0;
};

// Text as a single line holds it: line breaks and tabs become spaces, other control
// characters go, invalid UTF-8 bytes become U+FFFD.
std::string SingleLine(std::string_view Text);

} // namespace vcl

// The undo of a single-line edit box, as the classic control has it: one level. Undo puts
// back the text as it was before the last step and keeps what it took away, so a second Undo
// redoes the step. A run of typed characters is one step, and so is a run of deletions with
// Backspace or Delete; a paste, a cut and a cleared selection are each a step of their own.
#pragma once

#include "controls/EditText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vcl {

class EditUndo
{
public:
    enum class Step
    {
        Typing,
        Deleting,
        Other
    };

    // Makes Change to Text one step of Kind, or part of the run of steps before it when it
    // goes on where that run left the caret. A change that leaves the text as it was is none.
    void Record(EditText& Text, Step Kind, const std::function<void()>& Change);
    bool CanUndo() const { return FSaved.has_value(); }
    // Puts the kept text back, the part that differs from the text now selected.
    void Undo(EditText& Text);
    void Clear();

private:
    struct Run
    {
        Step Kind;
        std::size_t Caret;
    };

    std::optional<std::string> FSaved;
    std::string FBefore;
    std::optional<Run> FRun;
};

} // namespace vcl

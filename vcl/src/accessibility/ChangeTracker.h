// What changed in the accessible tree between two turns of the loop, as the events a screen
// reader follows: windows that came and went, the active window, the focus, states, and
// what happened to the text of each edit box. Comparing the tree as it is with how it was
// keeps the controls free of any notification code; nothing runs while nobody listens.
#pragma once

#include "accessibility/Accessible.h"
#include "accessibility/AccessibleText.h"

#include <map>
#include <string>
#include <vector>

namespace vcl::a11y {

struct Change
{
    enum class Kind
    {
        WindowCreated,   // also a child added to the application
        WindowDestroyed, // also a child removed from the application
        WindowActivated,
        WindowDeactivated,
        StateChanged, // Changed turned On or off
        NameChanged,  // Source's name is now Text
        FocusGained,  // the keyboard focus is now on Source
        TextRemoved,  // Length characters at Offset: Text
        TextInserted,
        CaretMoved, // to Offset
        SelectionChanged,
    };

    Kind Type;
    // Only an identity for a window destroyed or deactivated (it may be gone): never to be
    // dereferenced.
    const TControl* Source;
    State Changed = State::Count;
    bool On = false;
    int Offset = 0;
    int Length = 0;
    std::string Text;
};

class ChangeTracker
{
    struct ByteSelection
    {
        int Caret;
        int Start;
        int Length;
        friend bool operator==(const ByteSelection&, const ByteSelection&) = default;
    };

public:
    // The changes since the last call, in the order a screen reader expects them: new
    // windows, states and names, the focus leaving, the active window, the focus arriving,
    // gone windows, text.
    std::vector<Change> Changes();

private:
    struct Snapshot
    {
        std::vector<const TControl*> Windows;
        const TControl* ActiveWindow = nullptr;
        const TControl* Focus = nullptr;
        // Every object in tree order, in which the changes of states and text are told.
        std::vector<const TControl*> Objects;
        std::map<const TControl*, StateSet> States;
        std::map<const TControl*, std::string> Names;
        std::map<const TControl*, TextState> Texts;
        // Each box's caret and selection in bytes, which tell without counting whether its
        // text state is still the one taken last.
        std::map<const TControl*, ByteSelection> Selections;
    };
    // The tree as it is; a box whose text and selection have not changed keeps the text
    // state of the last snapshot, so that a turn of the loop costs no count of characters.
    Snapshot Take() const;
    void Collect(const TControl* Object, Snapshot& Into) const;
    void CompareStates(const Snapshot& Now, std::vector<Change>& Out) const;
    void CompareNames(const Snapshot& Now, std::vector<Change>& Out) const;
    void CompareFocus(const Snapshot& Now, std::vector<Change>& Out) const;
    void CompareTexts(const Snapshot& Now, std::vector<Change>& Out) const;

    Snapshot FLast;
};

} // namespace vcl::a11y

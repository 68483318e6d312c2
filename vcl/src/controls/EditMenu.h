// The edit box's context menu: Undo, Cut, Copy, Paste, Delete and Select All, each offered
// only when it can act on the box as it is now.
#pragma once

#include "controls/PopupMenu.h"

class TEdit;

namespace vcl {

enum class EditCommand
{
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll
};

// The menu's items for the box now: the commands in their classic order with separators, and
// the command of each item (none for a separator).
struct EditMenuItems
{
    std::vector<MenuItem> Items;
    std::vector<std::optional<EditCommand>> Commands;
};
EditMenuItems EditMenuFor(const TEdit& Edit);

// Opens the menu at At (in the box's client coordinates) and carries out what is chosen.
void OpenEditMenu(TEdit& Edit, TPoint At);

} // namespace vcl

/*
 * Builds the edit box's context menu from the box's present state, shows it and runs the command
 * picked. EditMenuFor fills two parallel lists, captions and commands. OpenEditMenu gives the
 * captions to a PopupMenu and uses the index it returns to find the command, which Carry turns
 * into a call on the box.
 */
#include "controls/EditMenu.h"

#include "forms/DisplayParts.h"
#include "forms/FormWindow.h"
#include "platform/Translations.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

bool ClipboardHoldsText()
{
    DisplayClipboard* Clipboard = ProgramClipboard();
    if (!Clipboard) return false;
    const std::optional<std::string> Text = Clipboard->ClipboardText();
    return Text && !Text->empty();
}

void Carry(TEdit& Edit, EditCommand Command)
{
    switch (Command) {
    case EditCommand::Undo:
        return Edit.Undo();
    case EditCommand::Cut:
        return Edit.CutToClipboard();
    case EditCommand::Copy:
        return Edit.CopyToClipboard();
    case EditCommand::Paste:
        return Edit.PasteFromClipboard();
    case EditCommand::Delete:
        return Edit.ClearSelection();
    case EditCommand::SelectAll:
        return Edit.SelectAll();
    }
}

} // namespace

EditMenuItems EditMenuFor(const TEdit& Edit)
{
    const bool Selected = Edit.SelLength() > 0;
    // An empty box counts as wholly selected (0 == 0), so Select All is greyed there.
    const bool AllSelected = Edit.SelLength() == static_cast<int>(Edit.GetText().size());
    EditMenuItems Menu;
    // Pushes to both lists at once, so an index into Items also fits Commands; a separator adds an
    // empty command to keep them level.
    auto Add = [&Menu](const char* Caption, bool Enabled, std::optional<EditCommand> Command) {
        Menu.Items.push_back({Caption, Enabled});
        Menu.Commands.push_back(Command);
    };
    Add(Translated("&Undo"), Edit.CanUndo(), EditCommand::Undo);
    Add("-", false, std::nullopt);
    Add(Translated("Cu&t"), Selected, EditCommand::Cut);
    Add(Translated("&Copy"), Selected, EditCommand::Copy);
    Add(Translated("&Paste"), ClipboardHoldsText(), EditCommand::Paste);
    Add(Translated("&Delete"), Selected, EditCommand::Delete);
    Add("-", false, std::nullopt);
    Add(Translated("Select &All"), !AllSelected, EditCommand::SelectAll);
    return Menu;
}

void OpenEditMenu(TEdit& Edit, TPoint At)
{
    TForm* Form = Edit.ParentForm();
    if (!Form || !Form->Window() || !Edit.Usable()) return;
    const SurfaceId Owner = Form->Window()->Surface;
    const TPoint InForm = Edit.FormOrigin();
    const TPoint OnScreen = Application->Display().ClientToScreen(Owner, {InForm.X + At.X, InForm.Y + At.Y});
    EditMenuItems Menu = EditMenuFor(Edit);
    PopupMenu Popup(std::move(Menu.Items), Form->Font());
    // Track runs the message loop until the menu ends. Only Items was moved out above, so Commands
    // can still be indexed here; a dismissed menu gives no index and nothing is carried out.
    if (std::optional<std::size_t> Chosen = Popup.Track(OnScreen, Owner); Chosen && Menu.Commands[*Chosen])
        Carry(Edit, *Menu.Commands[*Chosen]);
}

} // namespace vcl

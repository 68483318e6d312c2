/*
 * Presents the forms and their controls as one tree and places its objects on the screen.
 * ChildrenOf lists only what is visible, and ObjectAt descends through those lists, testing each
 * object against ExtentsOf. InTree takes hidden objects in as well, since it asks whether an
 * object exists, not whether it shows.
 */
#include "accessibility/Accessible.h"
#include "forms/FormWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"

#include <algorithm>

namespace vcl::a11y {
namespace {

bool OnScreen(const TForm& Form)
{
    // Visible alone does not tell that the form's window has a surface yet.
    return Form.Visible() && Form.Window() && Form.Window()->Surface != NoSurface;
}

} // namespace

const TControl* ParentOf(const TControl* Object)
{
    return Object ? Object->Parent() : nullptr;
}

std::vector<const TControl*> ChildrenOf(const TControl* Object)
{
    std::vector<const TControl*> Children;
    if (!Object) {
        if (!Screen) return Children;
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (OnScreen(*Screen->Forms(I))) Children.push_back(Screen->Forms(I));
        return Children;
    }
    if (const auto* Container = dynamic_cast<const TWinControl*>(Object))
        for (int I = 0; I < Container->ControlCount(); ++I)
            if (Container->Controls(I)->Visible()) Children.push_back(Container->Controls(I));
    return Children;
}

// Object is only compared by address, never followed, so the question can be put about a control
// that may have been deleted since, as a queued action does before it runs.
bool InTree(const TControl* Object)
{
    if (!Object) return true;
    if (!Screen) return false;
    for (int I = 0; I < Screen->FormCount(); ++I) {
        const TForm* Form = Screen->Forms(I);
        if (Form == Object) return true;
        std::vector<const TControl*> Pending{Form};
        while (!Pending.empty()) {
            const auto* Container = dynamic_cast<const TWinControl*>(Pending.back());
            Pending.pop_back();
            if (!Container) continue;
            for (int C = 0; C < Container->ControlCount(); ++C) {
                if (Container->Controls(C) == Object) return true;
                Pending.push_back(Container->Controls(C));
            }
        }
    }
    return false;
}

TRect ExtentsOf(const TControl* Object)
{
    if (!Object) return {};
    const TForm* Form = Object->ParentForm();
    if (!Form || !Form->Window()) return {};
    const TPoint Client = Application->Display().ClientToScreen(Form->Window()->Surface, {0, 0});
    if (Object == Form) return Bounds(Client.X, Client.Y, Form->ClientWidth(), Form->ClientHeight());
    // With the client area at (100, 80) on the screen, a control whose origin in the form is (12,
    // 30) starts at (112, 110).
    const TPoint Origin = Object->FormOrigin();
    return Bounds(Client.X + Origin.X, Client.Y + Origin.Y, Object->Width(), Object->Height());
}

const TControl* ObjectAt(const TControl* Object, TPoint ScreenPoint)
{
    const auto Inside = [ScreenPoint](const TControl* Candidate) {
        const TRect R = ExtentsOf(Candidate);
        // The right and bottom edges are outside, so neighbours that touch never both hold a
        // point, and empty extents hold none.
        return ScreenPoint.X >= R.Left && ScreenPoint.X < R.Right && ScreenPoint.Y >= R.Top &&
               ScreenPoint.Y < R.Bottom;
    };
    // The application has empty extents, so it is not tested and the search goes straight to its
    // forms. A child is reached only through a parent that holds the point.
    if (Object && !Inside(Object)) return nullptr;
    const std::vector<const TControl*> Children = ChildrenOf(Object);
    // The last child is drawn over the others.
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
        if (const TControl* Found = ObjectAt(*It, ScreenPoint)) return Found;
    // No child holds the point, so Object itself is the deepest.
    return Object;
}

} // namespace vcl::a11y

// The accessible model: what each form and control is to a screen reader or to automation,
// apart from how it is painted and from any bus that publishes it. An object of the tree is
// a form or a control; a null object is the application itself, the tree's root. Each object
// describes its own kind (Description.h) and the functions here add what every object shares:
// a bridge reads the model here and in AccessibleActions.h and AccessibleText.h, never an
// object's description itself.
#pragma once

#include "accessibility/Description.h"
#include "vcl/Controls.h"

#include <string>
#include <vector>

namespace vcl::a11y {

enum class RelationKind
{
    LabelFor,
    LabelledBy,
};

struct Relation
{
    RelationKind Kind;
    std::vector<const TControl*> Targets;
};

Role RoleOf(const TControl* Object);
std::string NameOf(const TControl* Object);
// The text a screen reader reads after the name (none yet).
std::string DescriptionOf(const TControl* Object);
StateSet StatesOf(const TControl* Object);
std::vector<Relation> RelationsOf(const TControl* Object);

// The application's parent is none; a form's is the application (null).
const TControl* ParentOf(const TControl* Object);
// The forms on the screen, or a form's or control's visible controls, in their order.
std::vector<const TControl*> ChildrenOf(const TControl* Object);
// Whether Object is still part of the tree: a form that exists, or a control in one.
bool InTree(const TControl* Object);

// Where the object is on the screen: a form's client area, a control's bounds; the
// application covers nothing.
TRect ExtentsOf(const TControl* Object);
// The deepest visible object at a screen point, inside Object; null when outside it.
const TControl* ObjectAt(const TControl* Object, TPoint ScreenPoint);

// A caption as it shows: "&" marks the mnemonic and "&&" stands for "&".
std::string WithoutAccelerators(const std::string& Caption);
// The mnemonic as a key binding ("<Alt>r"), empty for none.
std::string KeyBindingOf(const TControl* Object);

// The label that names a box (an object its label names, such as an edit box): the one whose
// FocusControl is the box, otherwise the nearest one left of it on the same row.
const TControl* LabelOf(const TControl* Box);

} // namespace vcl::a11y

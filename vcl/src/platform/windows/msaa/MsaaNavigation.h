// accNavigate over a form's elements: the first and last of its shown controls from the form,
// the next and previous in tree order, and the nearest one up, down, left or right on the
// screen.
#pragma once

#include "vcl/Controls.h"

namespace vcl::msaa {

// Where Direction (a NAVDIR_ value) leads from From in Form; null where nothing is there.
const TControl* Navigate(const TControl& Form, const TControl* From, long Direction);

} // namespace vcl::msaa

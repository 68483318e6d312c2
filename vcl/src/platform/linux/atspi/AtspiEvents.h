// A change of the accessible tree as the AT-SPI2 event signal a screen reader listens for.
#pragma once

#include <systemd/sd-bus.h>

#include "accessibility/ChangeTracker.h"

namespace vcl::atspi {

class Bridge;

void Emit(sd_bus* Bus, Bridge& Owner, const a11y::Change& Change);

} // namespace vcl::atspi

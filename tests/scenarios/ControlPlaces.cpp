/*
 * Lays both forms out on a throwaway in-memory display, without running the program, and takes the
 * named control's place from the first form that has it.
 */
#include "ControlPlaces.h"

#include "MainUnit.h"
#include "OptionUnit.h"
#include "platform/headless/HeadlessDisplay.h"
#include "forms/Program.h"

namespace scenario {

std::optional<ControlPlace> PlaceOf(const std::string& Control)
{
    // Declared before the forms, so destroyed after them.
    vcl::ProgramScope Program{std::make_unique<vcl::HeadlessDisplay>()};
    TMainForm Main(Application);
    TOptionForm Dialog(Application);
    for (const TForm* Form : {static_cast<TForm*>(&Main), static_cast<TForm*>(&Dialog)}) {
        const auto* Found = dynamic_cast<const TControl*>(Form->FindComponent(Control));
        if (!Found) continue;
        const TPoint Origin = Found->FormOrigin();
        // Origin 20, width 75: centre 57.
        return ControlPlace{std::string(Form->Caption()),
                            {Origin.X + Found->Width() / 2, Origin.Y + Found->Height() / 2}};
    }
    return std::nullopt;
}

} // namespace scenario

// Any text as the layout of the application's two forms: reading it makes the form, bound to
// its fields and handlers, or raises one EReadError; nothing else. A form that was made is
// shown and painted on the in-memory display if it fits the screen: a form's pixels are held
// whole, so a layout may ask for more memory than there is, and the layer does not refuse it.
#include "MainUnit.h"
#include "OptionUnit.h"
#include "Require.h"
#include "classes/Resources.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <cstdint>
#include <memory>

namespace {

template <class TFormClass> void ReadAndShow(const char* Resource, std::span<const std::uint8_t> Layout)
{
    vcl::RegisterResource(Resource, Layout);
    std::unique_ptr<TFormClass> Form;
    try {
        Form = std::make_unique<TFormClass>(Application);
    } catch (const EReadError&) {
        fuzz::Require(Screen->FormCount() == 0, "a form that failed to read is left on the screen");
        return;
    }
    if (Form->Width() <= Screen->Width() && Form->Height() <= Screen->Height()) Form->Show();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    vcl::ProgramScope Program(std::make_unique<vcl::HeadlessDisplay>());
    const std::span<const std::uint8_t> Layout(Data, Size);
    ReadAndShow<TOptionForm>("TOPTIONFORM", Layout);
    ReadAndShow<TMainForm>("TMAINFORM", Layout);
    vcl::UnregisterResource("TOPTIONFORM");
    vcl::UnregisterResource("TMAINFORM");
    return 0;
}

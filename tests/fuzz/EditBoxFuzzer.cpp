// Random input to a real edit box on a form on the in-memory display, through the same event
// path a screen fills: keys with any modifiers and any text they type, committed text, the
// mouse anywhere with any button, clipboard and primary selection contents, time passing;
// the focus going to a button beside it and back. The invariants hold after every event.
#include "EditInvariants.h"
#include "Require.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

constexpr std::size_t MaxTextPiece = 64;
constexpr int FormWidth = 200;
constexpr int FormHeight = 60;

constexpr std::array<unsigned, 18> EditingKeys = {
    VK_LEFT, VK_RIGHT, VK_HOME, VK_END,  VK_BACK, VK_DELETE, VK_INSERT, 'A',      'C',
    'X',     'V',      VK_UP,   VK_DOWN, VK_TAB,  VK_RETURN, VK_ESCAPE, VK_SPACE, 'Z'};

class EditBoxDriver
{
public:
    EditBoxDriver(const std::uint8_t* Data, std::size_t Size)
        : FInput(Data, Size), FDisplay(new vcl::HeadlessDisplay),
          FProgram(std::unique_ptr<vcl::Display>(FDisplay))
    {
        FForm = std::make_unique<TForm>(Application);
        FForm->SetClientWidth(FormWidth);
        FForm->SetClientHeight(FormHeight);
        FEdit = new TEdit(FForm.get());
        FEdit->SetParent(FForm.get());
        FEdit->SetBounds(8, 8, 121, 21);
        // Somewhere for Tab and clicks to take the focus to, and from which it comes back.
        auto* Button = new TButton(FForm.get());
        Button->SetParent(FForm.get());
        Button->SetBounds(136, 8, 56, 21);
        FDisplay->SetUser([this] { return NextStep(); });
    }

    void Run()
    {
        try {
            FForm->ShowModal();
        } catch (const vcl::HeadlessStall&) {
            // The steps are used up.
        }
        Check();
    }

private:
    bool NextStep()
    {
        Check();
        if (FInput.remaining_bytes() == 0) return false;
        Step();
        return true;
    }

    void Check()
    {
        const std::size_t SelStart = static_cast<std::size_t>(FEdit->SelStart());
        fuzz::CheckEditState(FEdit->GetText(), static_cast<std::size_t>(FEdit->CaretPosition()), SelStart,
                             SelStart + static_cast<std::size_t>(FEdit->SelLength()));
        fuzz::Require(FEdit->ScrollOffset() >= 0, "the text is scrolled before its start");
    }

    std::string Text() { return FInput.ConsumeRandomLengthString(MaxTextPiece); }
    int Coordinate(int Extent) { return FInput.ConsumeIntegralInRange(-20, Extent + 20); }

    void Step()
    {
        const vcl::SurfaceId Surface = FForm->Window()->Surface;
        switch (FInput.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            const unsigned Key = FInput.ConsumeBool() ? FInput.PickValueInArray(EditingKeys)
                                                      : FInput.ConsumeIntegral<std::uint8_t>();
            const unsigned Modifiers = FInput.ConsumeIntegralInRange(0u, 7u);
            return FDisplay->PressKey(Key, Modifiers, Text());
        }
        case 1:
            return FDisplay->Commit(Text());
        case 2: {
            const int X = Coordinate(FormWidth);
            const int Y = Coordinate(FormHeight);
            const int Button = FInput.ConsumeIntegralInRange(1, 3);
            const int Clicks = FInput.ConsumeIntegralInRange(1, 3);
            return FDisplay->MouseDown(Surface, X, Y, Button, Clicks, FInput.ConsumeIntegralInRange(0u, 7u));
        }
        case 3: {
            const int X = Coordinate(FormWidth);
            return FDisplay->MouseMove(Surface, X, Coordinate(FormHeight),
                                       FInput.ConsumeIntegralInRange(0u, 7u));
        }
        case 4: {
            const int X = Coordinate(FormWidth);
            const int Y = Coordinate(FormHeight);
            return FDisplay->MouseUp(Surface, X, Y, FInput.ConsumeIntegralInRange(1, 3));
        }
        case 5:
            FDisplay->Clipboard = Text();
            return;
        case 6:
            FDisplay->Primary = Text();
            return;
        default:
            return FDisplay->Wait(std::chrono::milliseconds(FInput.ConsumeIntegralInRange(0, 2000)));
        }
    }

    FuzzedDataProvider FInput;
    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
    std::unique_ptr<TForm> FForm;
    TEdit* FEdit = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    EditBoxDriver(Data, Size).Run();
    return 0;
}

// Painting the application's windows on the in-memory display: a full repaint of the main
// window and of the dialog, and the repaint after one typed key.
#include "MainUnit.h"
#include "OptionUnit.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <benchmark/benchmark.h>

namespace {

struct Program
{
    // Declared before Scope because members are initialised in order: Scope's unique_ptr takes
    // ownership of this pointer, which stays here only as a plain, non-owning one.
    vcl::HeadlessDisplay* Display = new vcl::HeadlessDisplay;
    vcl::ProgramScope Scope{std::unique_ptr<vcl::Display>(Display)};
};

void FullRepaint(benchmark::State& State, TForm& Form)
{
    // The first show and paint happen before the loop, so the timings leave out creating the
    // window.
    Form.Show();
    Form.PaintPending();
    for (auto _ : State) {
        // Marks the whole client area afresh on each pass, since the previous PaintPending has
        // already dealt with what was pending.
        Form.InvalidateRect(Form.ClientArea());
        Form.PaintPending();
    }
}

void BM_MainWindowFullRepaint(benchmark::State& State)
{
    Program P;
    TMainForm Main(Application);
    FullRepaint(State, Main);
}

void BM_DialogFullRepaint(benchmark::State& State)
{
    Program P;
    TOptionForm Dialog(Application);
    Dialog.SetOption(50);
    FullRepaint(State, Dialog);
}

void BM_DialogOneKey(benchmark::State& State)
{
    Program P;
    TOptionForm Dialog(Application);
    Dialog.Show();
    Dialog.PaintPending();
    Dialog.OptionEdit->SetFocus();
    for (auto _ : State) {
        // Backspace takes the 4 out again, so the text doesn't grow from pass to pass; both edits
        // share the single repaint below.
        Dialog.OptionEdit->TextInput("4");
        WORD Back = VK_BACK;
        Dialog.OptionEdit->KeyDown(Back, {});
        Dialog.PaintPending();
    }
}

BENCHMARK(BM_MainWindowFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogOneKey)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

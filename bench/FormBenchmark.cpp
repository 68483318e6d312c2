// The application's windows on the in-memory display, step by step: reading and binding each
// layout, the first full paint of a new window, one key into the edit box through to its
// repaint (also with long texts, which must cost no more than their length), and the whole
// Run Option command.
#include "HeadlessProgram.h"
#include "OptionUnit.h"
#include "vcl/StdCtrls.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

template <class TFormClass> void BM_LoadLayout(benchmark::State& State)
{
    bench::HeadlessProgram Program;
    for (auto _ : State) {
        auto Form = std::make_unique<TFormClass>(Application);
        benchmark::DoNotOptimize(Form.get());
    }
}

// Creating the window and painting all of it once, as Show does before mapping it.
template <class TFormClass> void BM_FirstPaint(benchmark::State& State)
{
    bench::HeadlessProgram Program;
    for (auto _ : State) {
        State.PauseTiming();
        auto Form = std::make_unique<TFormClass>(Application);
        State.ResumeTiming();
        Form->Show();
        State.PauseTiming();
        Form.reset();
        State.ResumeTiming();
    }
}

// The dialog as Alt+R leaves it, the edit box focused, holding Length characters with the
// caret at their end.
struct DialogWithText
{
    DialogWithText(int Length, const std::string& Character)
    {
        Dialog.Show();
        std::string Text;
        for (int I = 0; I < Length; ++I) Text += Character;
        Dialog.OptionEdit->Text = Text;
        WORD End = VK_END;
        Dialog.OptionEdit->KeyDown(End, {});
        Dialog.PaintPending();
    }
    bench::HeadlessProgram Program;
    TOptionForm Dialog{Application};
};

// One key typed at the end of the text and one Backspace, each painted, so that the text
// keeps its length; the longest text is one short of the box's limit, so the key goes in.
void KeyIntoEdit(benchmark::State& State, const std::string& Character)
{
    DialogWithText Fixture(static_cast<int>(State.range(0)), Character);
    TEdit& Edit = *Fixture.Dialog.OptionEdit;
    for (auto _ : State) {
        Edit.TextInput(Character);
        Fixture.Dialog.PaintPending();
        WORD Back = VK_BACK;
        Edit.KeyDown(Back, {});
        Fixture.Dialog.PaintPending();
    }
    State.SetComplexityN(State.range(0));
}

// A short text, a long one and one a character short of the box's limit, and how the cost
// grows with them.
void TextLengths(benchmark::internal::Benchmark* Lengths)
{
    Lengths->Arg(10)
        ->Arg(1000)
        ->Arg(TEdit::DefaultMaxLength - 1)
        ->Complexity()
        ->Unit(benchmark::kMicrosecond);
}

void BM_KeyIntoEdit(benchmark::State& State)
{
    KeyIntoEdit(State, "5");
}

// Arabic, which every key shapes and orders again.
void BM_KeyIntoArabicEdit(benchmark::State& State)
{
    KeyIntoEdit(State, "\xD8\xA8");
}

// Alt+R, "42", Enter, Enter to dismiss the message, on a shown main window.
void BM_WholeCommand(benchmark::State& State)
{
    bench::HeadlessProgram Program;
    Program.ShowMainForm();
    for (auto _ : State) Program.RunCommand("42");
}

BENCHMARK(BM_LoadLayout<TMainForm>)->Name("LoadLayout/MainForm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLayout<TOptionForm>)->Name("LoadLayout/OptionForm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPaint<TMainForm>)->Name("FirstPaint/MainForm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPaint<TOptionForm>)->Name("FirstPaint/OptionForm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyIntoEdit)->Name("KeyIntoEdit/TextLength")->Apply(TextLengths);
BENCHMARK(BM_KeyIntoArabicEdit)->Name("KeyIntoEdit/ArabicTextLength")->Apply(TextLengths);
BENCHMARK(BM_WholeCommand)->Name("WholeCommand")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

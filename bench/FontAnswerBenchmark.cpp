// What a start-up with a remembered font answer pays to take it: reading the record and
// checking every file and folder it depends on; and what the first run pays besides its
// lookup: describing those and writing the record. The record is kept in a folder of its own.
#include "platform/linux/fonts/RememberedFonts.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const vcl::FontFile StandIn{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, true};

fs::path RecordFile()
{
    return fs::temp_directory_path() / ("optionapp-font-answer-bench-" + std::to_string(getpid())) / "fonts";
}

void BM_RememberedAnswerTaken(benchmark::State& State)
{
    const fs::path File = RecordFile();
    {
        vcl::RememberedFonts First(File);
        First.Find("MS Sans Serif", false, false);
        First.Remember("MS Sans Serif", false, false, StandIn);
    }
    for (auto _ : State) {
        vcl::RememberedFonts Record(File);
        if (!Record.Find("MS Sans Serif", false, false)) State.SkipWithError("the answer was not taken");
    }
    fs::remove_all(File.parent_path());
}
BENCHMARK(BM_RememberedAnswerTaken)->Unit(benchmark::kMicrosecond);

void BM_FirstRunDescribesAndWrites(benchmark::State& State)
{
    const fs::path File = RecordFile();
    for (auto _ : State) {
        fs::remove(File);
        vcl::RememberedFonts Record(File);
        Record.Find("MS Sans Serif", false, false);
        Record.Remember("MS Sans Serif", false, false, StandIn);
    }
    fs::remove_all(File.parent_path());
}
BENCHMARK(BM_FirstRunDescribesAndWrites)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The scenario table on Windows, under Wine:
//   windows_scenario_tests OptionApp.exe winreader.exe [GoogleTest's options]
#include "ScenarioRunner.h"
#include "WineDriver.h"

namespace {

// Runs each entry of scenario::AllScenarios() as a separate test with its own driver, named after
// the scenario; main stores the program paths before the tests start.
class WindowsScenarios : public testing::TestWithParam<scenario::Scenario>
{
};

TEST_P(WindowsScenarios, Run)
{
    e2e::WineDriver Driver(GetParam().Name);
    scenario::Run(Driver, GetParam().Steps);
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsScenarios, testing::ValuesIn(scenario::AllScenarios()),
                         [](const testing::TestParamInfo<scenario::Scenario>& Info) {
                             return Info.param.Name;
                         });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own options out of argv, so 3 means the program's name
    // and the two paths.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OptionApp.exe winreader.exe [GoogleTest's options]\n", argv[0]);
        return 2;
    }
    e2e::Programs() = {argv[1], argv[2]};
    return RUN_ALL_TESTS();
}

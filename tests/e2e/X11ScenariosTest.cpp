// The scenario table on X11, without a window manager and under each one a Debian desktop runs.
#include "ProgramOnDisplay.h"
#include "ScenarioRunner.h"
#include "X11Driver.h"

namespace {

using Case = std::tuple<e2e::WindowManager, scenario::Scenario>;

class X11Scenarios : public testing::TestWithParam<Case>
{
};

TEST_P(X11Scenarios, Run)
{
    e2e::X11Driver Driver(std::get<0>(GetParam()));
    scenario::Run(Driver, std::get<1>(GetParam()).Steps);
}

std::string CaseName(const testing::TestParamInfo<Case>& Info)
{
    return e2e::NameOf(std::get<0>(Info.param)) + "_" + std::get<1>(Info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Display, X11Scenarios,
                         testing::Combine(testing::ValuesIn(e2e::EveryDisplay()),
                                          testing::ValuesIn(scenario::AllScenarios())),
                         CaseName);

} // namespace

// The scenario table natively on Wayland, on a private headless KWin.
#include "KWinDriver.h"
#include "ScenarioRunner.h"
#include "SwaySession.h"

namespace {

class KWinScenarios : public testing::TestWithParam<scenario::Scenario>
{
};

TEST_P(KWinScenarios, Run)
{
    // The skip returns from the test at the first missing tool, before a compositor is started.
    for (const char* Tool : {"kwin_wayland", "wl-copy", "wl-paste"})
        if (!e2e::OnPath(Tool)) GTEST_SKIP() << "needs " << Tool;
    // The scenario's name keeps each one's folder apart.
    e2e::KWinDriver Driver("kwin-scenario-" + GetParam().Name);
    ASSERT_TRUE(Driver.Compositor().Started())
        << "KWin or its fake input did not start, see " << Driver.Compositor().Directory();
    scenario::Run(Driver, GetParam().Steps);
}

INSTANTIATE_TEST_SUITE_P(KWin, KWinScenarios, testing::ValuesIn(scenario::AllScenarios()),
                         [](const testing::TestParamInfo<scenario::Scenario>& Info) {
                             // GoogleTest makes this part of the test's name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return Info.param.Name;
                         });

} // namespace

// The scenario table natively on Wayland, on a private headless sway.
#include "ScenarioRunner.h"
#include "SwayDriver.h"

namespace {

class WaylandScenarios : public testing::TestWithParam<scenario::Scenario>
{
};

TEST_P(WaylandScenarios, Run)
{
    // GTEST_SKIP returns from the test body, so a missing tool ends the test before any compositor
    // is started.
    for (const char* Tool : {"sway", "swaymsg", "grim", "wl-copy", "wl-paste"})
        if (!e2e::OnPath(Tool)) GTEST_SKIP() << "needs " << Tool;
    // Local to the test, so no scenario sees the windows or clipboard another one left.
    e2e::SwayDriver Driver("scenario-" + GetParam().Name);
    ASSERT_TRUE(Driver.Compositor().Started())
        << "sway or its virtual input did not start, see " << Driver.Compositor().Directory();
    scenario::Run(Driver, GetParam().Steps);
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandScenarios, testing::ValuesIn(scenario::AllScenarios()),
                         [](const testing::TestParamInfo<scenario::Scenario>& Info) {
                             // Googletest takes only unique names of letters, digits and
                             // underscores here.
                             return Info.param.Name;
                         });

} // namespace

// The user's road through the program, written once in the user's words, for every display's
// driver to run (ScenarioRunner.h says what each step means).
#pragma once

#include <string>
#include <vector>

namespace scenario {

struct Scenario
{
    std::string Name; // a test name: letters only
    std::vector<std::string> Steps; // in the table, one string with "; " between them
};

const std::vector<Scenario>& AllScenarios();

} // namespace scenario

// What a client of the accessibility bus saw on the typical road (accessibility/road.py's
// transcript), checked against the tree and the events the program must show at each step,
// whatever the display.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The transcript's sections: "name" -> its lines, tree first, then "-- events" and the rest.
using RoadSections = std::map<std::string, std::vector<std::string>>;
RoadSections ReadRoadSections(const std::filesystem::path& Transcript);

// The tree and the events of every step, as the program shows them on any display.
void ExpectTheRoad(RoadSections& Sections);

} // namespace e2e

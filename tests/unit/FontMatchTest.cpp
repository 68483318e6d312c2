// The font file a family and style find among the installed fonts: the family's own font when
// it is there (by any of its names, in any case), the narrow stand-in when it is not. These
// need the tests' fonts (fonts-liberation2, fonts-dejavu-core).
#include "platform/linux/fonts/FontMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct Asked
{
    const char* Family;
    bool Bold;
    const char* File;
    bool StandsIn;
};

TEST(FontMatch, AnInstalledFamilyIsFoundByNameAndAMissingOneGetsTheStandIn)
{
    const Asked Cases[] = {
        {"Liberation Sans", false, "LiberationSans-Regular.ttf", false},
        {"liberation sans", true, "LiberationSans-Bold.ttf", false},
        {"DejaVu Sans", false, "DejaVuSans.ttf", false},
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf", false},
        {"MS Sans Serif", false, "DejaVuSans.ttf", true},
        {"MS Sans Serif", true, "DejaVuSans-Bold.ttf", true},
    };
    for (const Asked& Case : Cases) {
        const vcl::FontFile Found = vcl::MatchFont(Case.Family, Case.Bold, false);
        EXPECT_EQ(std::filesystem::path(Found.Path).filename(), Case.File) << Case.Family << " " << Case.Bold;
        EXPECT_EQ(Found.StandsIn, Case.StandsIn) << Case.Family << " " << Case.Bold;
    }
}

} // namespace

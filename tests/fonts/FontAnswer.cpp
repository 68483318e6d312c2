// Prints the font the layer finds for a family, and whether this process had to load
// fontconfig for it ("looked up") or took the answer remembered by an earlier run
// ("remembered"): path, face index, whether it stands in, and that word, between tabs.
#include "platform/linux/fonts/FontMatch.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

bool FontconfigLoaded()
{
    std::ifstream Maps("/proc/self/maps");
    for (std::string Line; std::getline(Maps, Line);)
        if (Line.find("/libfontconfig.so") != std::string::npos) return true;
    return false;
}

} // namespace

int main(int Count, char** Arguments)
{
    if (Count != 2) {
        std::cerr << "usage: font_answer FAMILY\n";
        return 2;
    }
    try {
        const vcl::FontFile File = vcl::MatchFont(Arguments[1], false, false);
        std::cout << File.Path << '\t' << File.Index << '\t' << File.StandsIn << '\t'
                  << (FontconfigLoaded() ? "looked up" : "remembered") << '\n';
        return 0;
    } catch (const std::exception& Failed) {
        std::cerr << Failed.what() << '\n';
        return 1;
    }
}

// Writes the documentation's screenshots (see ScreenshotRoad.h) as PNG files into DIR.
//
//   screenshots DIR
#include "ScreenshotRoad.h"
#include "platform/linux/Png.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: screenshots DIR\n";
        return 2;
    }
    const std::filesystem::path Dir = argv[1];
    std::filesystem::create_directories(Dir);
    for (const test::Screenshot& Shot : test::TakeScreenshots()) {
        vcl::WritePng(Shot.Pixels, (Dir / Shot.File).string());
        std::cout << (Dir / Shot.File).string() << "\n";
    }
    return 0;
}

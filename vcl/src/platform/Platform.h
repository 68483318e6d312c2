// The services every platform provides besides its displays, each in that platform's folder
// (platform/linux/, platform/windows/): text, the executable's path and the resources it
// carries. A platform's entry (Main.cpp, Startup.cpp) opens its display, installs its
// accessibility bridge and runs the program (forms/Program.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vcl {

class FontRenderer;

// The system's font renderer (graphics/FontRenderer.h): fontconfig and FreeType on Linux,
// GDI on Windows.
std::unique_ptr<FontRenderer> MakeFontRenderer();

// The running executable's path, which gives the application its default title.
std::string ExecutablePath();

// A resource the executable itself carries where the system keeps them (Windows: its resource
// section); nothing where the system keeps none, and every resource is then in the registered
// table (classes/Resources.h). Data lives as long as the program.
std::optional<std::span<const std::uint8_t>> ExecutableResource(const std::string& Name);

} // namespace vcl

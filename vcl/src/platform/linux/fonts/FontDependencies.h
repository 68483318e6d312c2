// What fontconfig's answer for a font depends on, described so that a later run can tell
// whether it still holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vcl {

// The variables that change where fontconfig looks or how it matches (its own, the user's
// folders, the language), one line each: "env<TAB>NAME<TAB>value", or "env<TAB>NAME" when unset.
std::vector<std::string> EnvironmentLines();

// The files and folders whose change may change an answer: the program and its font module,
// the usual font folders and every folder below them, fontconfig's cache folders, the folder
// of the system's rules, and the system's and the user's configuration files and folders with
// what they hold. Each must be described in a valid record.
std::vector<std::filesystem::path> WatchedRoots();

// Every file and folder of WatchedRoots, and the folders below the font folders, one line
// each: "path<TAB>identity<TAB>path".
std::vector<std::string> WatchedPathLines();

// A file's or folder's identity: its inode, size and the times of its last change and of its
// status's; "-" when there is none. A file replaced, rewritten or touched has another.
std::string Identity(const std::filesystem::path& Path);

} // namespace vcl

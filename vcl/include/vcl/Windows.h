// The few names of the classic entry point and its virtual key codes. On Windows the system's
// <windows.h> defines the same names with the same values as macros: whichever of the two
// headers comes first, its names stand, and the other's give way.
#pragma once

// The entry point's calling convention: the system's (stdcall) on 32-bit Windows.
#ifndef WINAPI
#if defined(_WIN32) && !defined(_WIN64)
#define WINAPI __stdcall
#else
#define WINAPI
#endif
#endif

using HINSTANCE = struct HINSTANCE__*;
using LPSTR = char*;
using WORD = unsigned short;

#ifndef SW_SHOWNORMAL
constexpr int SW_SHOWNORMAL = 1;
#endif

// Virtual key codes, as the keyboard routing and the controls see keys whatever display
// delivers them. Letters and digits are their upper-case ASCII codes.
#ifndef VK_BACK
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_APPS = 0x5D; // the Menu key, which opens a context menu
constexpr WORD VK_F10 = 0x79;
#endif

// The program's entry point, which the platform's start-up calls; its result is the
// process's exit code.
extern "C" int WINAPI WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, LPSTR CmdLine, int CmdShow);

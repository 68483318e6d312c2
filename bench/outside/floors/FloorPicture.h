/* What both floors show: the windows' sizes (the client areas of the program's windows at 96
 * dpi, and a small message box) and each window's picture, a few filled rectangles on the
 * face colour (a button; an edit box and two buttons; a button). Colours are 0xRRGGBB, which
 * are also the pixels of a 24-bit TrueColor X screen and of an XRGB8888 Wayland buffer. */
#pragma once

#include <stdint.h>

enum
{
    MainWidth = 537,
    MainHeight = 315,
    DialogWidth = 289,
    DialogHeight = 160,
    BoxWidth = 150,
    BoxHeight = 90
};

#define FACE 0xf0f0f0u
#define SHADOW 0xa0a0a0u
#define PAPER 0xffffffu

struct Rectangle
{
    int X, Y, Width, Height;
    uint32_t Colour;
};

struct Picture
{
    const struct Rectangle* Parts;
    int Count;
};

#define PICTURE(Array) ((struct Picture){Array, (int)(sizeof Array / sizeof Array[0])})

static const struct Rectangle MainParts[] = {{400, 56, 86, 25, SHADOW}, {401, 57, 84, 23, FACE}};
static const struct Rectangle DialogParts[] = {{112, 56, 121, 21, SHADOW},
                                               {113, 57, 119, 19, PAPER},
                                               {104, 112, 75, 25, SHADOW},
                                               {192, 112, 75, 25, SHADOW}};
static const struct Rectangle BoxParts[] = {{38, 52, 75, 25, SHADOW}};

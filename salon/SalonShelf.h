#pragma once
// The salon shelf's contents as data: the twelve tools with their pictures,
// pages and home positions, the twelve bottle tints, and the page groups.
// SalonShelf.cpp is not this header's implementation but the salon layer's
// shelf methods (picking, paging; SalonLayer.h): it reads this data as
// SalonLayer.cpp does, and no header includes the other's.
#include <array>

#include "engine/core/Math.h"

struct ShelfTool {
    const char* picture;
    int page;        // 1 to 4
    eng::Vec2 home;  // where it rests on the shelf (design points)
};

// Indexed by tool number (1 to 12; entry 0 is unused).
inline constexpr std::array<ShelfTool, 13> kShelfTools = {{
    {nullptr, 0, {}},
    {"Hairsaloon_shampoo.png", 1, {218.55f, 101.38f}},
    {"Hairsaloon_towel.png", 1, {518.0f, 71.32f}},
    {"ph4_shower.png", 1, {834.47f, 105.22f}},
    {"Hairsaloon_hair_grow.png", 2, {221.47f, 98.38f}},
    {"Hairsaloon_comb.png", 2, {518.0f, 75.32f}},
    {"Hairsaloon_drayer.png", 2, {799.61f, 98.29f}},
    {"Hairsaloon_scissor.png", 3, {221.47f, 98.38f}},
    {"Hairsaloon_trimmer.png", 3, {547.99f, 91.38f}},
    {"Hairsaloon_hair_strightner.png", 4, {225.52f, 77.32f}},
    {"Hairsaloon_hair_curler.png", 4, {535.02f, 77.32f}},
    {"Hairsaloon_hair_roll_curler.png", 4, {851.5f, 83.32f}},
    {"Hairsaloon_lazer.png", 3, {810.64f, 106.26f}},
}};

// Indexed by bottle number (1 to 12): the colour each bottle shows and paints with.
inline constexpr std::array<eng::Color3B, 13> kBottleTints = {{
    {0, 0, 0},
    {230, 221, 204}, {235, 209, 160}, {234, 199, 169}, {204, 170, 142}, {221, 170, 158}, {229, 183, 209},
    {185, 172, 156}, {190, 188, 185}, {232, 167, 139}, {194, 143, 93}, {147, 110, 8}, {111, 89, 130},
}};

// Bottles 1-6 (page 5) and 7-12 (page 6) stand at these x, at y 90 on the shelf.
inline constexpr std::array<float, 6> kBottleRowX = {125, 275, 425, 575, 725, 875};
inline constexpr float kBottleRowY = 90.0f;
// Where init parks them before the first ResetAllFlag.
inline constexpr std::array<float, 6> kBottleParkX = {93, 208, 323, 438, 553, 668};
inline constexpr float kBottleParkY = 125.0f;
// Init places every shelf item this much higher; ResetAllFlag brings it down.
inline constexpr float kShelfLift = 60.0f;
inline constexpr int kShelfItemZ = 6010;

// The tools of pages 1 to 4, and the item each page preselects.
inline constexpr std::array<std::array<int, 3>, 5> kPageTools = {{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 12}, {9, 10, 11}}};
inline constexpr std::array<int, 7> kPagePreselect = {0, 1, 4, 7, 9, 1, 7};  // tool (pages 1-4) or bottle (5-6)

// Calls fn(number, isBottle) for every tool or bottle of a page.
template <class Fn>
void forEachShelfItem(int page, Fn&& fn) {
    if (page >= 1 && page <= 4) {
        for (int n : kPageTools[page]) fn(n, false);
    } else if (page == 5 || page == 6) {
        for (int n = (page - 5) * 6 + 1; n <= (page - 5) * 6 + 6; ++n) fn(n, true);
    }
}

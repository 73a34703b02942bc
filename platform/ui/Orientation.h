/*
 * Names the ways the interface can be turned and packs sets of them into bit masks.
 */
#pragma once

#include <cstdint>

namespace ui {

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Sets of orientations, as a controller's supported orientations.
enum class InterfaceOrientationMask : std::uint32_t {
    Portrait = 1 << 1,
    PortraitUpsideDown = 1 << 2,
    LandscapeLeft = 1 << 3,
    LandscapeRight = 1 << 4,
    Landscape = (1 << 3) | (1 << 4),
    All = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
    AllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};
constexpr InterfaceOrientationMask operator|(InterfaceOrientationMask a, InterfaceOrientationMask b) {
    return InterfaceOrientationMask(std::uint32_t(a) | std::uint32_t(b));
}
// Orientation number o owns bit o + 1: LandscapeLeft is 2, so this tests 1 << 3 = 8, which is in
// Landscape (24). The order of the enumerators must keep matching the mask values.
constexpr bool maskContains(InterfaceOrientationMask mask, InterfaceOrientation o) {
    return (std::uint32_t(mask) & (1u << (int(o) + 1))) != 0;
}
constexpr bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
constexpr bool isPortrait(InterfaceOrientation o) {
    return !isLandscape(o);
}

} // namespace ui

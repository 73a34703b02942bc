#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace firmsim::counter {

// The captcha picture: the code's digits drawn light on a dark, speckled
// ground, as a grey-scale PNG of the given size (the client asks for 64 x 18).
// Characters other than digits are left blank. Sizes are clamped to 8..256.
std::vector<std::uint8_t> captchaPng(const std::string& code, int width, int height, std::uint32_t seed);

} // namespace firmsim::counter

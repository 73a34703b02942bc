#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Color.h"

namespace gfxtest {

// Colours compare within a tolerance: antialiasing and premultiplication
// round by a step or two.
inline ::testing::AssertionResult near(const gfx::Color& got, const gfx::Color& want, double tol = 0.02) {
    const bool ok = std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
                    std::fabs(got.b - want.b) <= tol && std::fabs(got.a - want.a) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got rgba(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") want rgba("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

} // namespace gfxtest

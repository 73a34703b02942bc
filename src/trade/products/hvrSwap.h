#pragma once

#include <memory>

#include "ui/View.h"

// The 澄盈宝 containers' swap of a list and a form: the one leaves, the
// other comes in with a 0.3-second push from the given side.
namespace hvrSwap {

constexpr int kFromRight = 0;
constexpr int kFromLeft = 1;

void push(ui::View& container, const std::shared_ptr<ui::View>& leaving, const std::shared_ptr<ui::View>& coming,
          int side);

} // namespace hvrSwap

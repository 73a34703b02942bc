#pragma once

#include <string>

namespace firmsim::counter {

// The demo customers as `firmsim --demo` lists them: branch, account kind,
// account and trade password of each.
std::string demoCustomersText();

} // namespace firmsim::counter

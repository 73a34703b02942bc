#pragma once

#include <string>

// Calls a branch office: the phone text reduced to its digits, opened as
// "tel:<digits>" through the application, without a confirmation. False
// (nothing opened) when the text holds no digit.
bool LBSCallPhone(const std::string& phoneText);

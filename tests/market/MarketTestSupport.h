#pragma once

#include "support/PhoneWindow.h"

namespace markettest {

using testsupport::PhoneWindow;

} // namespace markettest

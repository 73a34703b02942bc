#pragma once

#include "support/PhoneWindow.h"

namespace widgettest {

using testsupport::PhoneWindow;

} // namespace widgettest

#pragma once

#include <string>
#include <vector>

namespace device {

// Stand-in for the phone: there is no telephony here, so a call is recorded
// (the number dialled) for tests and the app's script mode to read.
class PhoneCall {
public:
    // Records a call to number; false (nothing recorded) for an empty number.
    static bool dial(const std::string& number);
    // Every number dialled, oldest first.
    static const std::vector<std::string>& dialedNumbers();
    static void resetForTesting();
};

} // namespace device

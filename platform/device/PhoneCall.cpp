/*
 * Keeps the dialled numbers in one process-wide list; dialedNumbers returns a reference to it, so
 * a caller holding that sees later calls too.
 */
#include "device/PhoneCall.h"

namespace device {

namespace {
std::vector<std::string>& calls() {
    static std::vector<std::string> numbers;
    return numbers;
}
} // namespace

bool PhoneCall::dial(const std::string& number) {
    if (number.empty()) return false;
    calls().push_back(number);
    return true;
}

const std::vector<std::string>& PhoneCall::dialedNumbers() {
    return calls();
}

void PhoneCall::resetForTesting() {
    calls().clear();
}

} // namespace device

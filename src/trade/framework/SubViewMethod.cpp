#include "trade/framework/SubViewMethod.h"

const std::string& SubViewMethod::initialiser() const {
    static const std::string kDefault = kInitWithFrame;
    return selector_.empty() ? kDefault : selector_;
}

#include "locator/LBSDataCenter.h"

LBSDataCenter& LBSDataCenter::defaultCenter() {
    static LBSDataCenter center;
    return center;
}

void LBSDataCenter::setDataBox(std::int32_t dataBox) {
    if (dataBox == 0) return;
    dataBox_ = std::to_string(dataBox);
}

void LBSDataCenter::setCloudKey(const std::optional<std::string>& key) {
    if (!key || cloudKey_) return;
    cloudKey_ = *key;
}

void LBSDataCenter::resetForTesting() {
    dataBox_.reset();
    cloudKey_.reset();
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>

// PLACEHOLDER until the branch-office locator is built: the locator's data
// centre keeps the map web service's data-box id and access key that
// start-up hands it.
class LBSDataCenter {
public:
    static LBSDataCenter& defaultCenter();

    // Kept as decimal text; 0 is ignored.
    void setDataBox(std::int32_t dataBox);
    // Kept the first time only; none, and any later key, are ignored.
    void setCloudKey(const std::optional<std::string>& key);

    const std::optional<std::string>& dataBox() const { return dataBox_; }
    const std::optional<std::string>& cloudKey() const { return cloudKey_; }

    // Tests: forget both.
    void resetForTesting();

private:
    LBSDataCenter() = default;
    std::optional<std::string> dataBox_;
    std::optional<std::string> cloudKey_;
};

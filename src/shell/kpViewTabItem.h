#pragma once

#include <memory>
#include <string>

#include "shell/kpBarTabItem.h"

// A bar tab item whose tab shows a pressed state while touched.
class kpViewTabItem : public kpBarTabItem {
public:
    kpViewTabItem() { highlighted_ = true; }
    explicit kpViewTabItem(const std::string& imageNamePrefix) : kpBarTabItem(imageNamePrefix) {
        highlighted_ = true;
    }
    static std::shared_ptr<kpViewTabItem> initWithImageNamePrefix(const std::string& prefix) {
        return std::make_shared<kpViewTabItem>(prefix);
    }
};

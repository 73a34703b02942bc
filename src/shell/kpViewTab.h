/*
 * Builds the tab through the inherited constructors and hands it back as the base tab type.
 */
#pragma once

#include <memory>

#include "shell/kpDefaultTab.h"

// The icon tab of a kpViewTabItem.
class kpViewTab : public kpDefaultTab {
public:
    using kpDefaultTab::kpDefaultTab;
    static std::shared_ptr<kpTabBase> initWithTabItem(std::shared_ptr<kpbaseTabItem> item) {
        return std::make_shared<kpViewTab>(std::move(item));
    }
};

#pragma once

#include <optional>
#include <string>

// One item of the landscape menu bar: its name (also its button's title and
// the key the bar and the page find it by), its picture, the picture while
// highlighted (only items with one can be highlighted) and whether it opens
// a sub-menu or an overlay.
struct VerticalBarItem {
    std::string name;
    std::string picName;
    std::optional<std::string> picNameSel;
    bool bPop = false;

    static VerticalBarItem initWithName(std::string name, std::string pic, std::optional<std::string> picSel,
                                        bool isPop) {
        return VerticalBarItem{std::move(name), std::move(pic), std::move(picSel), isPop};
    }
};

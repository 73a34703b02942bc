#pragma once

#include <cstdint>
#include <string>

// One entry of a menu bar or tab strip: a title and a number.
class kpbaseTabItem {
public:
    virtual ~kpbaseTabItem() = default;

    std::string title;
    std::int32_t value = 0;

    void setTitle(std::string t) { title = std::move(t); }
    void setValue(std::int32_t v) { value = v; }
};

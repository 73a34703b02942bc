#pragma once

#include <string>
#include <vector>

#include "trade/framework/MenuListView.h"

// The fund companies of the fund list, under the 44-point bar "选择基金公司"
// with "返回": a tapped company goes to the delegate as its row, "返回" as -1.
class FundCompanyView : public MenuListView {
public:
    static constexpr const char* kTitle = "选择基金公司";

    FundCompanyView(const gfx::Rect& frame, std::vector<std::string> companies)
        : MenuListView(frame, std::move(companies), kTitle) {}
};

#pragma once

#include "ui/TableField.h"

#include <cstdint>
#include <string>

// A news column's row: its name (the field's text), the unread count shown
// in its badge and whether its spinner runs.
class KTUIMainTitleTableField : public ui::TableField {
public:
    KTUIMainTitleTableField(std::string text, bool extend) : ui::TableField(std::move(text)), bExtend_(extend) {}

    // The column's picture name ("1.png" to "5.png"); no cell shows it.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    std::int32_t unReadNews() const { return unReadNews_; }
    void setUnReadNews(std::int32_t n) { unReadNews_ = n; }
    bool bExtend() const { return bExtend_; }
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading) { isLoading_ = loading; }

private:
    std::string imageName_;
    std::int32_t unReadNews_ = 0;
    bool bExtend_ = false;
    bool isLoading_ = false;
};

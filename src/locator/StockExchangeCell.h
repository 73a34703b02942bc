#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

// A row of the branch-office list: the row number, the office's name and
// address, a phone icon with the number (a tap on either calls the office)
// and the distance from the user. A row is 100 points high, or as high as
// its texts need when they run past that: a long name or address shows
// whole, and the phone line stays in its own row.
class StockExchangeCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "StockExchangeCell";
    static constexpr double kHeight = 100;

    // The row's height at the list's width.
    static double cellHeightWithTitleText(const std::string& title, const std::string& detail,
                                          const std::string& phone, double width);
    // The distance as the row shows it: "" below 1 m, "%d米" up to 1000 m,
    // "%.2f千米" beyond.
    static std::string distanceText(std::int32_t meters);

    StockExchangeCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    using ui::View::setTag;
    void setTag(const std::string& number, const std::string& title, const std::string& detail,
                const std::string& phone, std::int32_t distance);
    void adjustFrame();
    void makePhoneCall();

    void layoutSubviews() override;

    ui::Label& tagLabel() const { return *tagLabel_; }
    ui::Label& titleLabel() const { return *titleLabel_; }
    ui::Label& distanceLabel() const { return *distanceLabel_; }
    ui::Label& detailLabel() const { return *detailLabel_; }
    ui::Label& phoneLabel() const { return *phoneLabel_; }
    ui::Button& phoneButton() const { return *phoneButton_; }
    ui::Button& phoneClickButton() const { return *phoneClickButton_; }

private:
    std::shared_ptr<ui::Label> tagLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> distanceLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Button> phoneButton_;
    std::shared_ptr<ui::Button> phoneClickButton_;
};

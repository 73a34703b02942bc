#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

// The callout bubble that hangs under a selected office mark: the office's
// name and address on the bubble, and a phone strip whose icon or number
// calls the office. 250 points wide; its height follows its texts, up to
// the room it is given: past it the address (then the name) keeps the
// lines that fit and ends in "…", so the phone strip stays in that room.
class CSBubbleView : public ui::View {
public:
    static constexpr double kWidth = 250;
    static constexpr double kPhoneStripHeight = 40;

    explicit CSBubbleView(const gfx::Rect& frame = {});

    // Sets the three texts and lays the bubble out.
    void setTitleText(const std::string& title, const std::string& detail, const std::string& phone);
    void adjustFrame();
    // The tallest the bubble may be (none at creation); lays it out again.
    void setMaximumHeight(std::optional<double> height);
    const std::optional<double>& maximumHeight() const { return maximumHeight_; }
    // Calls the phone text's digits; nothing when it holds none.
    void makePhoneCall();

    ui::Label& titleLabel() const { return *titleLabel_; }
    ui::Label& detailLabel() const { return *detailLabel_; }
    ui::Label& phoneLabel() const { return *phoneLabel_; }
    ui::Button& phoneButton() const { return *phoneButton_; }
    ui::Button& phoneClickButton() const { return *phoneClickButton_; }
    ui::ImageView& phoneBackground() const { return *phoneBgd_; }

private:
    std::optional<double> maximumHeight_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Button> phoneButton_;
    std::shared_ptr<ui::ImageView> leftBgd_;
    std::shared_ptr<ui::ImageView> rightBgd_;
    std::shared_ptr<ui::ImageView> phoneBgd_;
    std::shared_ptr<ui::Button> phoneClickButton_;
};

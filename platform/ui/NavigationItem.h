#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/BarButtonItem.h"

namespace ui {

class View;

// What a navigation bar shows for one controller: a title or a title view,
// left and right items, and the back button leading to the controller below.
class NavigationItem {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt);

    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // The item the next controller's back button shows (its title), if set.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The bar showing the item sets this to hear of changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::string prompt_;
    std::shared_ptr<BarButtonItem> left_;
    std::shared_ptr<BarButtonItem> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;

    void notify() {
        if (changed_) changed_();
    }
};

} // namespace ui

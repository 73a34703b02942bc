#pragma once

#include "news/KTMainTitle.h"
#include "news/KTUIBaseNewsController.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class ImageView;
}

// The news tab's root: one row per news column of the server's menus, then
// "我的收藏" (the customer's favourites); a row opens its headline list.
class KTUIMainNewsController : public KTUIBaseNewsController {
public:
    static constexpr const char* kFavouritesTitle = "我的收藏";
    static constexpr int kTitleLabelTag = 100;

    KTUIMainNewsController();
    ~KTUIMainNewsController() override;

    using Columns = std::vector<std::shared_ptr<KTMainTitle>>;
    const std::optional<Columns>& data() const { return data_; }
    void setData(std::optional<Columns> data) { data_ = std::move(data); }

    void loadView() override;
    void initTitleBar();
    void layoutSubviewsForView(DelegatingView& view) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Builds the columns from the server's news column list.
    void loadData();

    std::shared_ptr<ui::ListDataSource> createDataSource() override;
    void didSelectObject(const std::shared_ptr<ui::TableItem>& object, ui::IndexPath indexPath) override;
    // Opens row r (the favourites after the columns).
    void openRow(int row);

    ui::ImageView* titlebar() const { return titlebar_.get(); }

private:
    std::optional<Columns> data_;
    std::shared_ptr<ui::ImageView> titlebar_;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "market/kpGridNameView.h"
#include "market/charts/kpSimplePicCurView.h"
#include "market/kpGridPriceView.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

class kpGridViewCell;
class kpGridColumnLayout;

// Told when a row cell of a quote list changes its selection or highlight.
class TableViewCellTouchDelegate {
public:
    virtual ~TableViewCellTouchDelegate() = default;
    virtual void onCellSelected(kpGridViewCell& cell, bool selected) {}
    virtual void onCellHighlighted(kpGridViewCell& cell, bool highlighted) {}
};

// Base of the quote list's row cells.
class kpGridViewCell : public ui::TableViewCell {
public:
    kpGridViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setTouchDelegate(TableViewCellTouchDelegate* delegate) { touchDelegate_ = delegate; }
    TableViewCellTouchDelegate* touchDelegate() const { return touchDelegate_; }
    // Shows a row laid out by the list's column layout.
    virtual void setGrid(const kpGridColumnLayout& layout, std::shared_ptr<const ZELStock> row) {}
    // The list's column layout changed (widths, gaps, style): redraws the
    // same row by it.
    virtual void setColumnLayout(const kpGridColumnLayout& layout) {}

    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

protected:
    // A stretched picture as the cell's (selected) background.
    static std::shared_ptr<ui::ImageView> backgroundImage(const std::string& name, double leftCap,
                                                          double topCap);

private:
    TableViewCellTouchDelegate* touchDelegate_ = nullptr; // not owned
};

// List style, name table: the name and code of a row.
class kpGridNameViewCell : public kpGridViewCell {
public:
    static constexpr const char* kReuseId = "gridcell_name";
    explicit kpGridNameViewCell(std::string reuseIdentifier = kReuseId);

    void setValue(std::shared_ptr<const ZELStock> row, std::int32_t group, const kpGridColumnLayout& layout);
    // A stored watch-list entry before its row comes (the view keeps a copy).
    void setValue2(const stockSelf& entry, std::int32_t group, const kpGridColumnLayout& layout);
    void setColumnLayout(const kpGridColumnLayout& layout) override;
    kpGridNameView& nameView() const { return *nameView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<kpGridNameView> nameView_;
};

// List style, value table: the value columns of a row.
class kpGridTraditionPriceViewCell : public kpGridViewCell {
public:
    static constexpr const char* kReuseId = "gridcell_price2";
    explicit kpGridTraditionPriceViewCell(std::string reuseIdentifier = kReuseId);

    void setGrid(const kpGridColumnLayout& layout, std::shared_ptr<const ZELStock> row) override;
    void setColumnLayout(const kpGridColumnLayout& layout) override;
    kpGridPriceView& priceView() const { return *priceView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<kpGridPriceView> priceView_;
};

// Graph style: one card with name, mini intraday chart and the main prices.
class kpGridFashionPriceViewCell : public kpGridViewCell {
public:
    static constexpr const char* kReuseId = "gridcell_price";
    explicit kpGridFashionPriceViewCell(std::string reuseIdentifier = kReuseId);

    void setGrid(const kpGridColumnLayout& layout, std::shared_ptr<const ZELStock> row) override;
    // A stored watch-list entry before its row comes (the views keep a copy).
    void setGrid2(const kpGridColumnLayout& layout, const stockSelf& entry);
    void setColumnLayout(const kpGridColumnLayout& layout) override;

    kpGridNameView& nameView() const { return *nameView_; }
    kpGridPriceView& priceView() const { return *priceView_; }
    kpSimplePicCurView& chartView() const { return *chartView_; }
    ui::ImageView& arrowView() const { return *arrowView_; }
    // The stock the mini chart shows, for its request.
    std::string chartCode() const { return chartView_->goodsId().value_or(""); }
    std::int32_t chartMarket() const { return chartView_->market(); }
    void setChartStock(std::string code, std::int32_t market);

    void layoutSubviews() override;
    void setEditing(bool editing, bool animated) override;

private:
    std::shared_ptr<kpGridNameView> nameView_;
    std::shared_ptr<kpGridPriceView> priceView_;
    std::shared_ptr<kpSimplePicCurView> chartView_;
    std::shared_ptr<ui::ImageView> arrowView_;
};

#pragma once

#include <memory>

#include "market/StockResearchRecord.h"
#include "ui/Label.h"
#include "ui/View.h"

// The left half of a research row: the wrapped report title and its date
// below it.
class ResearchTitleView : public ui::View {
public:
    explicit ResearchTitleView(const gfx::Rect& frame = {});

    const std::shared_ptr<StockResearchRecord>& record() const { return record_; }
    void setRecord(std::shared_ptr<StockResearchRecord> record);
    ui::Label& title() const { return *title_; }
    ui::Label& time() const { return *time_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<StockResearchRecord> record_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> time_;
};

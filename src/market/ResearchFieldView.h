#pragma once

#include <memory>
#include <vector>

#include "market/KTUITableViewField.h"
#include "market/StockResearchRecord.h"
#include "ui/Label.h"
#include "ui/View.h"

// The right half of a research row: the issuing institution and, below
// it, the rating coloured by its kind.
class ResearchFieldView : public ui::View {
public:
    explicit ResearchFieldView(const gfx::Rect& frame = {});

    const std::shared_ptr<StockResearchRecord>& record() const { return record_; }
    void setRecord(std::shared_ptr<StockResearchRecord> record);
    void setFields(std::vector<KTUITableViewField> fields) { fields_ = std::move(fields); }
    ui::Label& level() const { return *level_; }
    ui::Label& source() const { return *source_; }

    // "买入" red, "卖出" green, "增持" yellow, "推荐" grey, any other white.
    static gfx::Color levelColor(const std::string& level);

    void layoutSubviews() override;

private:
    std::shared_ptr<StockResearchRecord> record_;
    std::vector<KTUITableViewField> fields_;
    std::shared_ptr<ui::Label> level_;
    std::shared_ptr<ui::Label> source_;
};

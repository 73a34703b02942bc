#pragma once

#include <memory>

#include "market/IntentQuotedRecord.h"
#include "ui/View.h"

// The left half of an intention-quote row: name above code.
class IntentTitleView : public ui::View {
public:
    explicit IntentTitleView(const gfx::Rect& frame = {});

    const std::shared_ptr<IntentQuotedRecord>& record() const { return record_; }
    void setRecord(std::shared_ptr<IntentQuotedRecord> record);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<IntentQuotedRecord> record_;
};

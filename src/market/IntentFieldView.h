#pragma once

#include <memory>
#include <vector>

#include "market/IntentQuotedRecord.h"
#include "market/KTUITableViewField.h"
#include "ui/View.h"

// The right half of an intention-quote row: for each column after the
// first, the record's field of the column, right-aligned.
class IntentFieldView : public ui::View {
public:
    explicit IntentFieldView(const gfx::Rect& frame = {});

    void setRecord(std::shared_ptr<IntentQuotedRecord> record);
    void setFields(std::vector<KTUITableViewField> fields);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<IntentQuotedRecord> record_;
    std::vector<KTUITableViewField> fields_;
};

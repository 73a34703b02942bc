#include "quote/ZELStock.h"

#include "foundation/Text.h"
#include <cctype>
#include <climits>

const ZELField* ZELStock::fieldNamed(const std::string& textId) const {
    if (!fields) return nullptr;
    for (const auto& f : *fields)
        if (f.textId == textId) return &f;
    return nullptr;
}

std::shared_ptr<stockSelf> ZELStock::toStockSelf() const {
    if (!fields) return nullptr;
    std::string code; // empty: no code
    const ZELField* codeField = nullptr;
    std::optional<std::string> name;
    std::int32_t market = 0;
    std::int32_t classId = 0;
    for (const auto& f : *fields) {
        if (f.textId == "code") {
            codeField = &f;
            if (!f.value) {
                code.clear();
                market = 0;
            } else if (auto dot = f.value->find('.'); dot != std::string::npos) {
                code = f.value->substr(0, dot);
                market = foundation::text::intValue(f.value->substr(dot + 1));
            } else {
                code = *f.value;
            }
        } else if (f.textId == "name") {
            name = f.value;
        } else if (f.textId == "exchid" || f.textId == "market") {
            market = foundation::text::intValue(f.value.value_or(""));
        } else if (f.textId == "classid") {
            classId = foundation::text::intValue(f.value.value_or(""));
        }
    }
    // A sector's code carries "BK" in front; a value that also names the
    // market ("BK0001.99") gives its code part only ("0001").
    if (codeField && market == 99) {
        const std::string whole = codeField->value.value_or("");
        const std::string part = whole.substr(0, whole.find('.'));
        code = part.size() > 2 ? part.substr(2) : "";
    }
    if (code.empty() || market <= 0) return nullptr;
    return stockSelf::stockSelfWithCode(code, market, classId, name);
}

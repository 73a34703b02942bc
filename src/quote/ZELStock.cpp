#include "quote/ZELStock.h"

#include <cctype>
#include <climits>

std::int32_t ZELLeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        if (v < 10'000'000'000LL) v = v * 10 + (text[i] - '0');
    }
    if (!any) return 0;
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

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
                market = ZELLeadingInt(f.value->substr(dot + 1));
            } else {
                code = *f.value;
            }
        } else if (f.textId == "name") {
            name = f.value;
        } else if (f.textId == "exchid" || f.textId == "market") {
            market = ZELLeadingInt(f.value.value_or(""));
        } else if (f.textId == "classid") {
            classId = ZELLeadingInt(f.value.value_or(""));
        }
    }
    // A sector's code carries "BK" in front.
    if (codeField && market == 99)
        code = codeField->value && codeField->value->size() > 2 ? codeField->value->substr(2) : "";
    if (code.empty() || market <= 0) return nullptr;
    return stockSelf::stockSelfWithCode(code, market, classId, name);
}

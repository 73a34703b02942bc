/*
 * Builds the chart header from a quote row whose values are texts. The row's precision fixes the
 * magnification, each price text is multiplied by it into an integer, and the market number
 * survives only as two flags set at construction. With precision 2 the magnification is 10 x 10 x
 * 10 = 1000, and "12.5" becomes 12500.
 */
#include "market/charts/kpLineGoodsInfo.h"

#include "kit/ZELFloat.h"
#include "quote/ZELStock.h"

#include <cmath>
#include <cstdlib>

kpLineGoodsInfo::kpLineGoodsInfo(std::int32_t close, std::int32_t price, std::int32_t low, std::int32_t high,
                                 std::int32_t magnification, std::int32_t precision, std::int32_t market)
    : close_(close), price_(price), high_(high), low_(low), magnification_(magnification), precision_(precision),
      bIsHK_(market == 3), bIsZS_(market == 4) {}

// Low comes before high here, as in the constructor; both are plain integers, so a swapped pair
// compiles unnoticed.
std::shared_ptr<kpLineGoodsInfo> kpLineGoodsInfo::initWithClose(std::int32_t close, std::int32_t price,
                                                                 std::int32_t low, std::int32_t high,
                                                                 std::int32_t magnification,
                                                                 std::int32_t precision, std::int32_t market) {
    return std::make_shared<kpLineGoodsInfo>(close, price, low, high, magnification, precision, market);
}

std::int32_t kpScaledPrice(const char* text, std::int32_t magnification) {
    const float value = std::strtof(text, nullptr) * float(magnification);
    // The finite test comes first, so infinity and NaN yield 0 and ZELClampToInt32 gets finite
    // numbers only.
    return std::isfinite(value) ? ZELClampToInt32(value) : 0;
}

std::shared_ptr<kpLineGoodsInfo> kpLineGoodsInfo::initWithObject(const ZELStock* row) {
    if (!row || !row->fields) return nullptr;
    const ZELField* precisionField = row->fieldNamed("precision");
    if (!precisionField) return nullptr;
    const std::int32_t precision = ZELLeadingInt(precisionField->value.value_or(""));
    // Eight decimals give a magnification of 1000000000, which still fits 32 bits; nine would
    // overflow it in the loop below.
    if (precision <= 0 || precision > 8) return nullptr;
    std::int32_t magnification = 10;
    for (std::int32_t i = 0; i < precision; ++i)
        magnification *= 10;
    // A field the row lacks leaves its 0 here, so a missing exchid sets neither market flag.
    std::int32_t high = 0, low = 0, close = 0, price = 0, market = 0;
    row->fields->forEachNamed({"zgcj", "zdcj", "zrsp", "zjcj", "exchid"}, [&](const ZELField& f) {
        const std::string text = f.value ? *f.value : std::string();
        if (f.textId == "zgcj")
            high = kpScaledPrice(text.c_str(), magnification);
        else if (f.textId == "zdcj")
            low = kpScaledPrice(text.c_str(), magnification);
        else if (f.textId == "zrsp")
            close = kpScaledPrice(text.c_str(), magnification);
        else if (f.textId == "zjcj")
            price = kpScaledPrice(text.c_str(), magnification);
        else if (f.textId == "exchid")
            market = ZELLeadingInt(text);
    });
    return initWithClose(close, price, low, high, magnification, precision, market);
}

#pragma once

#include <cstdint>
#include <memory>

class ZELStock;

// The header values of a charted stock: previous close, latest price, high
// and low in the chart's price unit (price x magnification, where the
// magnification is 10 to the power precision + 1), and the market flags.
class kpLineGoodsInfo {
public:
    kpLineGoodsInfo() = default;
    kpLineGoodsInfo(std::int32_t close, std::int32_t price, std::int32_t low, std::int32_t high,
                    std::int32_t magnification, std::int32_t precision, std::int32_t market);

    static std::shared_ptr<kpLineGoodsInfo> initWithClose(std::int32_t close, std::int32_t price,
                                                          std::int32_t low, std::int32_t high,
                                                          std::int32_t magnification, std::int32_t precision,
                                                          std::int32_t market);
    // The header of a quote row: nothing without a row or without a usable
    // "precision" field (0, negative or above 8).
    static std::shared_ptr<kpLineGoodsInfo> initWithObject(const ZELStock* row);

    std::int32_t close() const { return close_; }
    void setClose(std::int32_t v) { close_ = v; }
    std::int32_t price() const { return price_; }
    void setPrice(std::int32_t v) { price_ = v; }
    std::int32_t high() const { return high_; }
    void setHigh(std::int32_t v) { high_ = v; }
    std::int32_t low() const { return low_; }
    void setLow(std::int32_t v) { low_ = v; }
    std::int32_t magnification() const { return magnification_; }
    void setMagnification(std::int32_t v) { magnification_ = v; }
    std::int32_t precision() const { return precision_; }
    void setPrecision(std::int32_t v) { precision_ = v; }
    // Hong Kong (market 3) and market 4.
    bool IsHK() const { return bIsHK_; }
    bool IsZS() const { return bIsZS_; }

private:
    std::int32_t close_ = 0;
    std::int32_t price_ = 0;
    std::int32_t high_ = 0;
    std::int32_t low_ = 0;
    std::int32_t magnification_ = 0;
    std::int32_t precision_ = 0;
    bool bIsHK_ = false;
    bool bIsZS_ = false;
};

// A decimal text times the magnification in single precision, cut toward
// zero (0 for a text without a number, or one out of range).
std::int32_t kpScaledPrice(const char* text, std::int32_t magnification);

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A stock reference: code without market, market number (99 for sectors),
// security class id and an optional name.
class stockSelf {
public:
    std::string strCode;
    std::int32_t market = 0;
    std::int32_t classID = 0;
    std::optional<std::string> goodsName;

    stockSelf() = default;
    stockSelf(std::string code, std::int32_t market, std::int32_t classID,
              std::optional<std::string> name = std::nullopt)
        : strCode(std::move(code)), market(market), classID(classID), goodsName(std::move(name)) {}

    static std::shared_ptr<stockSelf> stockSelfWithCode(std::string code, std::int32_t market,
                                                        std::int32_t classID,
                                                        std::optional<std::string> name) {
        return std::make_shared<stockSelf>(std::move(code), market, classID, std::move(name));
    }

    // code "." market, with "BK" before the code of a sector (market 99).
    std::string quoteCode() const {
        return (market == 99 ? "BK" : "") + strCode + "." + std::to_string(market);
    }
};

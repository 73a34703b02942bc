#pragma once

#include "quote/ZELBaseRequest.h"
#include "quote/stockSelf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The pseudo menu id of the recently viewed list; treated like the watch list.
inline constexpr std::int32_t ZELRecentListMenuId = 98765;

// A quote list request: the menu's link turned into a request text with the
// chosen sort, page, the watch list's codes or a sector's code.
class ZELRequest_Price : public ZELBaseRequest {
public:
    static constexpr int kMaxColumns = 30;

    std::int32_t menuID = 0;
    std::vector<stockSelf> stockArray;
    std::array<bool, kMaxColumns> varg_sort{};
    std::array<std::int32_t, kMaxColumns> varg_field{};
    std::int32_t sort = -1;
    std::int32_t direct = -1;
    std::int32_t count = -1;
    std::int32_t offset = -1;
    std::int32_t code = 0;
    std::int32_t menuType = 0;
    std::optional<std::string> url;

    static std::shared_ptr<ZELRequest_Price> requestWithObserver(ZELQuoteObserver* observer,
                                                                 std::int32_t menuID);
    static std::shared_ptr<ZELRequest_Price> requestWithObserver(ZELQuoteObserver* observer,
                                                                 std::int32_t menuID, std::int32_t code);

    const char* keyName() const override { return "ZELRequestPrice"; }
    bool sendsConfigId() const override { return true; }
    std::optional<std::string> makeURL() override;

    bool sortWithIndex(int index) const;
    std::int32_t fieldWithIndex(int index) const;

    // Replaces every "&"-separated pair named `key` by `replacement` (a
    // complete pair); a text without such a pair comes back unchanged.
    static std::string changeURL(const std::string& text, const std::string& key,
                                 const std::string& replacement);
    // Whether the text has a pair named `key`.
    static bool hasPair(const std::string& text, const std::string& key);

    // The hidden columns of the last text built ("unlist=" pair), prefix
    // removed; empty when there are none.
    std::vector<std::string> hiddenColumns() const;
};

// The quote list of a fund company.
class ZELRequest_Cyjj : public ZELRequest_Price {
public:
    std::string name;

    static std::shared_ptr<ZELRequest_Cyjj> requestWithObserver(ZELQuoteObserver* observer, std::string name);
    const char* keyName() const override { return "ZELRequestCyjj"; }
    std::optional<std::string> makeURL() override;
};

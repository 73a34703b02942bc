#pragma once

#include <map>
#include <string>

// One fund row of the fund list or the holdings reply, every field by name
// with its value as text (ofname, ofcode, nav, tacode, ...). A missing key
// reads as the empty text.
using FundRecord = std::map<std::string, std::string>;

inline const std::string& fundField(const FundRecord& record, const std::string& name) {
    static const std::string kNone;
    auto it = record.find(name);
    return it == record.end() ? kNone : it->second;
}

// The fund forms take a picked fund.
class UIOfMarketTableViewDelegate {
public:
    virtual ~UIOfMarketTableViewDelegate() = default;
    virtual void updateData(const FundRecord& record) = 0;
};

// The fund container opens a form on a fund: 0 purchase, 1 subscription,
// 2 redemption, 3 conversion, 4 dividend method.
class FundTradeSubViewDelegate {
public:
    virtual ~FundTradeSubViewDelegate() = default;
    virtual void fundConvertType(int type, const FundRecord& record) = 0;
};

// A page that opens fund forms through the container (the holdings list).
class FundConvertSource {
public:
    virtual ~FundConvertSource() = default;
    virtual void setFundDelegate(FundTradeSubViewDelegate* delegate) = 0;
};

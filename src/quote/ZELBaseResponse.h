#pragma once

#include "quote/ZELInfoDictionary.h"
#include "quote/ZELStock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZELTCRS;

// Result of a quote-service request; `bsucess` false with the message in
// `error` for a failed answer.
class ZELBaseResponse {
public:
    virtual ~ZELBaseResponse() = default;
    std::optional<std::string> error;
    bool bsucess = true;

    static std::shared_ptr<ZELBaseResponse> failure(std::string message) {
        auto r = std::make_shared<ZELBaseResponse>();
        r->bsucess = false;
        r->error = std::move(message);
        return r;
    }
};

class ZELResponse_Register : public ZELBaseResponse {
public:
    std::optional<std::string> utid;
    std::optional<std::string> activeCode;
    std::optional<std::vector<std::string>> spname;
    std::optional<std::vector<std::string>> smsnum;
    std::optional<std::string> tips;
};
class ZELResponse_RegBackground : public ZELResponse_Register {};

class ZELResponse_LogonServer : public ZELBaseResponse {};
class ZELResponse_LogonMenu : public ZELBaseResponse {};
class ZELResponse_DownLoad : public ZELBaseResponse {};
class ZELResponse_UpLoad : public ZELBaseResponse {};

class ZELResponse_Price : public ZELBaseResponse {
public:
    std::optional<std::vector<std::shared_ptr<ZELStock>>> stockArray;
};

class ZELResponse_Simplekmins : public ZELBaseResponse {
public:
    std::shared_ptr<ZELStock> stock;
};

class ZELResponse_kline : public ZELBaseResponse {
public:
    std::vector<std::shared_ptr<ZELTCRS>> zelSet;
};
class ZELResponse_StockFschart : public ZELBaseResponse {
public:
    std::vector<std::shared_ptr<ZELTCRS>> zelSet;
};

class ZELResponse_List : public ZELBaseResponse {
public:
    std::optional<std::vector<std::string>> mainTitles;
};

// Results that carry a list of dictionaries.
class ZELInfoListResponse : public ZELBaseResponse {
public:
    ZELInfoList infolistArray;
};
class ZELResponse_News : public ZELInfoListResponse {};
class ZELResponse_News_Score : public ZELInfoListResponse {};
class ZELResponse_News_AddFavorited : public ZELInfoListResponse {};
class ZELResponse_News_DelFavorited : public ZELInfoListResponse {};
class ZELResponse_XXLD : public ZELInfoListResponse {};
class ZELResponse_StockNews : public ZELInfoListResponse {};
class ZELResponse_StockReports : public ZELInfoListResponse {};
class ZELResponse_StockReportsNews : public ZELInfoListResponse {};
class ZELResponse_StockZhenduan : public ZELInfoListResponse {};
class ZELResponse_StockZhenduanDetailed : public ZELInfoListResponse {};
class ZELResponse_News_Favorited : public ZELInfoListResponse {
public:
    std::optional<std::vector<std::string>> mainTitles;
};

class ZELResponse_F10 : public ZELBaseResponse {
public:
    ZELInfoList infoContent;
};

class ZELResponse_StockCurData : public ZELBaseResponse {
public:
    std::shared_ptr<ZELTCRS> zelResult;
};

class ZELResponse_StockCJMX : public ZELBaseResponse {
public:
    std::optional<std::vector<std::shared_ptr<ZELStock>>> fieldArray;
    std::vector<std::shared_ptr<ZELTCRS>> zelArray;
};

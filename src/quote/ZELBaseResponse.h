/*
 * Carries what was read from an answer to the screen that asked, which gets it as
 * ZELBaseRequest::response. That pointer is to the base class, so a screen checks bsucess first
 * and only then casts to the class it expects. A result made by failure() is a plain
 * ZELBaseResponse and has none of the derived fields. Beyond that failure state the classes only
 * hold data, and some keep whole record sets that the screen reads itself.
 */
#pragma once

#include "kit/ZELNetMessage.h"
#include "quote/ZELInfoDictionary.h"
#include "quote/ZELStock.h"
#include "quote/ZELTextList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A forward declaration is enough for the shared pointers below; code that reads a set through
// them needs kit/ZELTCRS.h.
class ZELTCRS;

// Result of a quote-service request; `bsucess` false with the message in
// `error` for a failed answer. Every result class has `make()`, answering a
// new instance. The news, F10, research and diagnosis results keep their
// entries as dictionaries (ZELInfoDictionary); each kind of entry has a
// record class that reads it back typed (ZELNewsInfo, ZELXXLDInfo, ...).
class ZELBaseResponse {
public:
    // Static, so each class's make() hides its base's: the class named in the call decides what is
    // built, not the type of an existing object.
    static std::shared_ptr<ZELBaseResponse> make() { return std::make_shared<ZELBaseResponse>(); }
    virtual ~ZELBaseResponse() = default;
    std::optional<std::string> error;
    // Starts true, so a reader that fills in a result need not touch it; failure() is what clears
    // it here.
    bool bsucess = true;
    // The kit's code of a failure the network told (0: none told, as for an
    // error set). Code 4 (ZELErrorCodeOutcomeUnknown): a request that
    // changes something at the server was written and what became of it
    // cannot be known; its screen says so, never that it failed.
    int errorCode = 0;

    // Always builds the base class, whatever the request was, so a cast to the request's own
    // result class must be a checked one. Without a code, errorCode stays 0 and outcomeUnknown()
    // answers false.
    static std::shared_ptr<ZELBaseResponse> failure(std::string message, int code = 0) {
        auto r = std::make_shared<ZELBaseResponse>();
        r->bsucess = false;
        r->error = std::move(message);
        r->errorCode = code;
        return r;
    }
    // Needs both conditions: failure(text, 4) answers true, failure(text) answers false, and so
    // does a successful result whatever its code.
    bool outcomeUnknown() const { return !bsucess && errorCode == ZELErrorCodeOutcomeUnknown; }
};

class ZELResponse_Register : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_Register> make() { return std::make_shared<ZELResponse_Register>(); }
    // The optionals here keep "not set" apart from an empty value, so test them before reading.
    std::optional<std::string> utid;
    std::optional<std::string> activeCode;
    std::optional<std::vector<std::string>> spname;
    std::optional<std::vector<std::string>> smsnum;
    std::optional<std::string> tips;
};
// Is also a ZELResponse_Register: a dynamic cast to that class accepts both, so code that treats
// the two differently must test for this one first.
class ZELResponse_RegBackground : public ZELResponse_Register {
public:
    static std::shared_ptr<ZELResponse_RegBackground> make() {
        return std::make_shared<ZELResponse_RegBackground>();
    }
};

// Adds no field, as do the three classes after it: the type tells which request was answered, and
// the base's members tell how it went.
class ZELResponse_LogonServer : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_LogonServer> make() {
        return std::make_shared<ZELResponse_LogonServer>();
    }
};
class ZELResponse_LogonMenu : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_LogonMenu> make() { return std::make_shared<ZELResponse_LogonMenu>(); }
};
class ZELResponse_DownLoad : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_DownLoad> make() { return std::make_shared<ZELResponse_DownLoad>(); }
};
class ZELResponse_UpLoad : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_UpLoad> make() { return std::make_shared<ZELResponse_UpLoad>(); }
};

class ZELResponse_Price : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_Price> make() { return std::make_shared<ZELResponse_Price>(); }
    // Unset means that no list was stored, which is not the same as a stored list without rows.
    // The rows are shared, so a screen that keeps one sees changes made through another pointer to
    // it.
    std::optional<std::vector<std::shared_ptr<ZELStock>>> stockArray;
};

class ZELResponse_Simplekmins : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_Simplekmins> make() {
        return std::make_shared<ZELResponse_Simplekmins>();
    }
    // Null until a reader sets it, also in a result whose bsucess is true by default.
    std::shared_ptr<ZELStock> stock;
};

class ZELResponse_kline : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_kline> make() { return std::make_shared<ZELResponse_kline>(); }
    // These are the record sets themselves, not copies. A set has one current record, which
    // moveToIndex changes, so whoever reads a shared set must move to its record first and not
    // rely on where an earlier reader left it.
    std::vector<std::shared_ptr<ZELTCRS>> zelSet;
};
class ZELResponse_StockFschart : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_StockFschart> make() {
        return std::make_shared<ZELResponse_StockFschart>();
    }
    std::vector<std::shared_ptr<ZELTCRS>> zelSet;
};

class ZELResponse_List : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_List> make() { return std::make_shared<ZELResponse_List>(); }
    // One ZELTextList, whereas ZELResponse_News_Favorited keeps its titles as separate strings.
    std::optional<ZELTextList> mainTitles;
};

// Results that carry a list of dictionaries.
class ZELInfoListResponse : public ZELBaseResponse {
public:
    // Not optional: an empty list is the only sign of no entries. The list may still read its
    // entries from the answer's record set, which then lives as long as the list does.
    ZELInfoList infolistArray;
};
// This class and the ones below that add nothing to ZELInfoListResponse are siblings: a cast from
// one to another fails, while code that needs just the entries can take any of them as the common
// base.
class ZELResponse_News : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_News> make() { return std::make_shared<ZELResponse_News>(); }
};
class ZELResponse_News_Score : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_News_Score> make() {
        return std::make_shared<ZELResponse_News_Score>();
    }
};
class ZELResponse_News_AddFavorited : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_News_AddFavorited> make() {
        return std::make_shared<ZELResponse_News_AddFavorited>();
    }
};
class ZELResponse_News_DelFavorited : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_News_DelFavorited> make() {
        return std::make_shared<ZELResponse_News_DelFavorited>();
    }
};
class ZELResponse_XXLD : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_XXLD> make() { return std::make_shared<ZELResponse_XXLD>(); }
};
class ZELResponse_StockNews : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_StockNews> make() { return std::make_shared<ZELResponse_StockNews>(); }
};
class ZELResponse_StockReports : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_StockReports> make() {
        return std::make_shared<ZELResponse_StockReports>();
    }
};
class ZELResponse_StockReportsNews : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_StockReportsNews> make() {
        return std::make_shared<ZELResponse_StockReportsNews>();
    }
};
class ZELResponse_StockZhenduan : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_StockZhenduan> make() {
        return std::make_shared<ZELResponse_StockZhenduan>();
    }
};
class ZELResponse_StockZhenduanDetailed : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_StockZhenduanDetailed> make() {
        return std::make_shared<ZELResponse_StockZhenduanDetailed>();
    }
};
class ZELResponse_News_Favorited : public ZELInfoListResponse {
public:
    static std::shared_ptr<ZELResponse_News_Favorited> make() {
        return std::make_shared<ZELResponse_News_Favorited>();
    }
    std::optional<std::vector<std::string>> mainTitles;
};

// Derives from the base directly, so code that looks for a ZELInfoListResponse does not find these
// entries; they are in infoContent.
class ZELResponse_F10 : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_F10> make() { return std::make_shared<ZELResponse_F10>(); }
    ZELInfoList infoContent;
};

class ZELResponse_StockCurData : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_StockCurData> make() {
        return std::make_shared<ZELResponse_StockCurData>();
    }
    // A single set, null until stored, unlike the vectors of the chart results.
    std::shared_ptr<ZELTCRS> zelResult;
};

class ZELResponse_StockCJMX : public ZELBaseResponse {
public:
    static std::shared_ptr<ZELResponse_StockCJMX> make() { return std::make_shared<ZELResponse_StockCJMX>(); }
    // Rows already built, beside the record sets in zelArray; the two are separate members, and
    // nothing here keeps them in step.
    std::optional<std::vector<std::shared_ptr<ZELStock>>> fieldArray;
    std::vector<std::shared_ptr<ZELTCRS>> zelArray;
};

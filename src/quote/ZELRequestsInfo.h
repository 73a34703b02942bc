/*
 * Declares the requests behind the information pages, from menu lists and news to research and
 * diagnosis. A factory stores its arguments in public fields, and makeURL turns them into the
 * query text when it is called, so the fields may still be adjusted before that. Lists and
 * contents work in pairs: a list names the function its articles are asked with, and the content
 * request then sends that function or the id of an entry. Factories that check a menu answer a
 * null pointer for a wrong one, so their result needs a test.
 */
#pragma once

#include "quote/ZELBaseRequest.h"

#include <cstdint>
#include <memory>
#include <string>

// Menu list, news, favourites, F10, stock news, research and diagnosis requests.

class ZELRequest_List : public ZELBaseRequest {
public:
    // Looked up in the shared menu tree, whose link for this menu supplies the whole text.
    std::int32_t menuID = 0;
    static std::shared_ptr<ZELRequest_List> requestWithObserver(ZELQuoteObserver* observer,
                                                                std::int32_t menuID);
    const char* keyName() const override { return "ZELRequestList"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_News : public ZELBaseRequest {
public:
    std::int32_t menuID = 0;
    std::int32_t submenuID = 0;
    // Number of entries asked for; it is sent without a range check, 0 included.
    std::int32_t size = 0;
    // None unless menuID is the news menu.
    static std::shared_ptr<ZELRequest_News> requestWithObserver(ZELQuoteObserver* observer,
                                                                std::int32_t menuID, std::int32_t submenuID,
                                                                std::int32_t size);
    const char* keyName() const override { return "ZELRequestNews"; }
    std::optional<std::string> makeURL() override;
};

// Has no fields of its own: the user name is read when the text is built, and the count is fixed.
class ZELRequest_News_Favorited : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_News_Favorited> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestNewsFavorited"; }
    std::optional<std::string> makeURL() override;
    // The favourites its text asks for ("size=100").
    static constexpr std::int32_t kSize = 100;
};

class ZELRequest_News_Score : public ZELBaseRequest {
public:
    // Sent as a signed decimal under this same name, with no range check.
    std::int32_t dp = 0;
    std::string newsID;
    static std::shared_ptr<ZELRequest_News_Score> requestWithObserver(ZELQuoteObserver* observer,
                                                                      std::string newsID, std::int32_t dp);
    const char* keyName() const override { return "ZELRequestNewsScore"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_News_AddFavorited : public ZELBaseRequest {
public:
    // Sent as zixunid, title and time. The factory takes them as three strings in this order, so a
    // mix-up compiles.
    std::string newsID, newsTitle, newsTime;
    static std::shared_ptr<ZELRequest_News_AddFavorited>
    requestWithObserver(ZELQuoteObserver* observer, std::string newsID, std::string title, std::string time);
    const char* keyName() const override { return "ZELRequestNewsAddFavorited"; }
    std::optional<std::string> makeURL() override;
};

// Removal needs only the id and the user name, while adding sends the title and time as well.
class ZELRequest_News_DelFavorited : public ZELBaseRequest {
public:
    std::string newsID;
    static std::shared_ptr<ZELRequest_News_DelFavorited> requestWithObserver(ZELQuoteObserver* observer,
                                                                             std::string newsID);
    const char* keyName() const override { return "ZELRequestNewsDelFavorited"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_F10 : public ZELBaseRequest {
public:
    // Together with submenuID this picks the link, whose head decides how the stock and the date
    // are used.
    std::int32_t menuID = 0;
    std::int32_t submenuID = 0;
    std::string strCode;
    std::int32_t market = 0;
    // Goes into the text only when the sub-menu link is a list link; otherwise it is ignored.
    std::string date;
    // None unless menuID is one of the four F10 menus.
    static std::shared_ptr<ZELRequest_F10> requestWithObserver(ZELQuoteObserver* observer,
                                                               std::int32_t menuID, std::int32_t submenuID,
                                                               std::string strCode, std::int32_t market,
                                                               std::string date);
    const char* keyName() const override { return "ZELRequestF10"; }
    std::optional<std::string> makeURL() override;
};

// One F10 entry, identified by id and date. It can be made with a menu, which is checked, or
// without one, in which case both menu numbers stay 0 and no argument is rejected.
class ZELRequest_F10_XXLD_Content : public ZELBaseRequest {
public:
    std::int32_t menuID = 0;
    std::int32_t submenuID = 0;
    std::string strCode;
    std::int32_t market = 0;
    std::string newsID;
    std::string date;
    // None unless menuID is one of the four F10 menus.
    static std::shared_ptr<ZELRequest_F10_XXLD_Content>
    requestWithObserver(ZELQuoteObserver* observer, std::int32_t menuID, std::int32_t submenuID,
                        std::string strCode, std::int32_t market, std::string newsID, std::string date);
    static std::shared_ptr<ZELRequest_F10_XXLD_Content>
    requestWithObserver(ZELQuoteObserver* observer, std::string strCode, std::int32_t market,
                        std::string newsID, std::string date);
    const char* keyName() const override { return "ZELRequestF10XXLD"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockNews : public ZELBaseRequest {
public:
    // The list function. The content function sent beside it is this number plus one, so the
    // largest 32-bit value is out of range.
    std::int32_t funcID = 0;
    std::string strCode;
    static std::shared_ptr<ZELRequest_StockNews>
    requestWithObserver(ZELQuoteObserver* observer, std::int32_t funcID, std::string strCode);
    const char* keyName() const override { return "ZELRequestStockNews"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockReports : public ZELBaseRequest {
public:
    std::string strCode;
    // Single source for makeURL and articleFunction, so an edit here moves both together. It must
    // keep its question mark and parameters, because the stock code is appended with an ampersand.
    static constexpr const char* kListLink = "newslist?tc_mfuncno=504&tc_sfuncno=52&cont_sfunc=26";
    // The function the report texts of this list are asked with.
    static std::int32_t articleFunction();
    static std::shared_ptr<ZELRequest_StockReports> requestWithObserver(ZELQuoteObserver* observer,
                                                                        std::string strCode);
    const char* keyName() const override { return "ZELRequestStockReports"; }
    std::optional<std::string> makeURL() override;
};

// One report from the research list. Unlike the list it sends no stock code, but it does send the
// user name.
class ZELRequest_StockReportsNews : public ZELBaseRequest {
public:
    std::string newsID;
    std::int32_t funcID = 0;
    static std::shared_ptr<ZELRequest_StockReportsNews>
    requestWithObserver(ZELQuoteObserver* observer, std::int32_t funcID, std::string newsID);
    // The same key as ZELRequest_StockReports, so the key alone does not tell a report from the
    // list.
    const char* keyName() const override { return "ZELRequestStockReports"; }
    std::optional<std::string> makeURL() override;
};

class ZELRequest_StockZhenduan : public ZELBaseRequest {
public:
    std::string strCode;
    static std::shared_ptr<ZELRequest_StockZhenduan> requestWithObserver(ZELQuoteObserver* observer,
                                                                         std::string strCode);
    const char* keyName() const override { return "ZELRequestStockZhenduan"; }
    std::optional<std::string> makeURL() override;
};

// Follows a link supplied by the caller instead of a fixed text, with the stock code added at its
// end.
class ZELRequest_StockZhenduanDetailed : public ZELBaseRequest {
public:
    std::string strCode;
    std::string link;
    static std::shared_ptr<ZELRequest_StockZhenduanDetailed>
    requestWithObserver(ZELQuoteObserver* observer, std::string strCode, std::string link);
    // Shared with ZELRequest_StockZhenduan, so the key alone does not separate the two.
    const char* keyName() const override { return "ZELRequestStockZhenduan"; }
    std::optional<std::string> makeURL() override;
};

/*
 * Builds the query texts for menu lists, news, favourites, F10 pages, stock news, research reports
 * and diagnosis. A factory creates the request, calls setUp with the observer and stores its
 * arguments; makeURL later reads those fields, so a field changed in between changes what is
 * asked. Menu-driven requests take their link from the shared ZELMenuTree and answer none when it
 * has no link for them, except the F10 content request, which falls back on a fixed text. The rest
 * use texts fixed here or a link given by the caller.
 */
#include "quote/ZELRequestsInfo.h"

#include "foundation/Format.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELShellBridge.h"

namespace {

using foundation::format;

// The registered phone number (the user name setting); absent prints "(null)".
std::optional<std::string> phoneNumber() {
    // Asked at each call, so a text carries the name as it stands when makeURL runs, not when the
    // request was created.
    return ZELShellBridge::shared().currentUserName();
}

// Gate for the F10 factories that take a menu: a menu outside these four gets a null pointer
// instead of a request. A new F10 menu has to be added here before they accept it.
bool isF10Menu(std::int32_t menuId) {
    return menuId == F10MenuId || menuId == Jjf10MenuId || menuId == Qzf10MenuId || menuId == Zqf10MenuId;
}

// Tells a list link from a content link: "newslist?tc_mfuncno=504" gives "newslist". A link
// without a question mark gives an empty string, not the whole link, so it matches neither name
// the callers compare with.
std::string partBeforeQuestion(const std::string& link) {
    auto q = link.find('?');
    return q == std::string::npos ? std::string() : link.substr(0, q);
}

// Folds a missing link and an empty one into none, so callers need a single test before they
// append parameters.
std::optional<std::string> subMenuLink(std::int32_t menuId, std::int32_t submenuId) {
    auto link = ZELMenuTree::shared().linkOfSubMenu(menuId, submenuId);
    if (!link || link->empty()) return std::nullopt;
    return link;
}

} // namespace

std::shared_ptr<ZELRequest_List> ZELRequest_List::requestWithObserver(ZELQuoteObserver* observer,
                                                                      std::int32_t menuID) {
    auto r = std::make_shared<ZELRequest_List>();
    r->setUp(observer);
    r->menuID = menuID;
    return r;
}

std::optional<std::string> ZELRequest_List::makeURL() {
    auto link = ZELMenuTree::shared().linkOfMenu(menuID);
    if (!link) return std::nullopt;
    return ZELCutAtQuestion(*link);
}

std::shared_ptr<ZELRequest_News> ZELRequest_News::requestWithObserver(ZELQuoteObserver* observer,
                                                                      std::int32_t menuID,
                                                                      std::int32_t submenuID,
                                                                      std::int32_t size) {
    // For a different menu the caller gets a null pointer and must check for it.
    if (menuID != InfolistMenuId) return nullptr;
    auto r = std::make_shared<ZELRequest_News>();
    r->setUp(observer);
    r->menuID = menuID;
    r->submenuID = submenuID;
    r->size = size;
    return r;
}

std::optional<std::string> ZELRequest_News::makeURL() {
    auto link = subMenuLink(menuID, submenuID);
    if (!link) return std::nullopt;
    // Building the text has a side effect: the function ZELContSfunc gets from the link is stored
    // in both numbers. When it finds none, both keep their earlier values.
    if (auto func = ZELContSfunc(*link)) ArticleFuncNo = NewsContentFuncNo = *func;
    // Joined with an ampersand, so the menu link must already carry a question mark and
    // parameters. A size of 20 adds "&size=20".
    return ZELCutAtQuestion(*link + format("&size=%i", size));
}

std::shared_ptr<ZELRequest_News_Favorited>
ZELRequest_News_Favorited::requestWithObserver(ZELQuoteObserver* observer) {
    auto r = std::make_shared<ZELRequest_News_Favorited>();
    r->setUp(observer);
    return r;
}

std::optional<std::string> ZELRequest_News_Favorited::makeURL() {
    // The count is written out here and must stay equal to kSize in the class. Without a
    // registered user name the text holds "customerid=(null)".
    return ZELCutAtQuestion(
        format("newslist?tc_mfuncno=504&tc_sfuncno=95&customerid=%@&index=1&size=100", phoneNumber()));
}

std::shared_ptr<ZELRequest_News_Score>
ZELRequest_News_Score::requestWithObserver(ZELQuoteObserver* observer, std::string newsID, std::int32_t dp) {
    auto r = std::make_shared<ZELRequest_News_Score>();
    r->setUp(observer);
    r->newsID = std::move(newsID);
    r->dp = dp;
    return r;
}

std::optional<std::string> ZELRequest_News_Score::makeURL() {
    return ZELCutAtQuestion(format("newslist?tc_mfuncno=504&tc_sfuncno=91&zixunid=%@&dp=%i&customerid=%@",
                                   newsID, dp, phoneNumber()));
}

std::shared_ptr<ZELRequest_News_AddFavorited>
ZELRequest_News_AddFavorited::requestWithObserver(ZELQuoteObserver* observer, std::string newsID,
                                                  std::string title, std::string time) {
    auto r = std::make_shared<ZELRequest_News_AddFavorited>();
    r->setUp(observer);
    r->newsID = std::move(newsID);
    r->newsTitle = std::move(title);
    r->newsTime = std::move(time);
    return r;
}

std::optional<std::string> ZELRequest_News_AddFavorited::makeURL() {
    return ZELCutAtQuestion(ZELPercentEscape(
        format("newslist?tc_mfuncno=504&tc_sfuncno=92&zixunid=%@&title=%@&time=%@&customerid=%@", newsID,
               newsTitle, newsTime, phoneNumber())));
}

std::shared_ptr<ZELRequest_News_DelFavorited>
ZELRequest_News_DelFavorited::requestWithObserver(ZELQuoteObserver* observer, std::string newsID) {
    auto r = std::make_shared<ZELRequest_News_DelFavorited>();
    r->setUp(observer);
    r->newsID = std::move(newsID);
    return r;
}

std::optional<std::string> ZELRequest_News_DelFavorited::makeURL() {
    return ZELCutAtQuestion(
        format("newslist?tc_mfuncno=504&tc_sfuncno=93&zixunid=%@&customerid=%@", newsID, phoneNumber()));
}

std::shared_ptr<ZELRequest_F10>
ZELRequest_F10::requestWithObserver(ZELQuoteObserver* observer, std::int32_t menuID, std::int32_t submenuID,
                                    std::string strCode, std::int32_t market, std::string date) {
    if (!isF10Menu(menuID)) return nullptr;
    auto r = std::make_shared<ZELRequest_F10>();
    r->setUp(observer);
    r->menuID = menuID;
    r->submenuID = submenuID;
    r->strCode = std::move(strCode);
    r->market = market;
    r->date = std::move(date);
    return r;
}

// Shapes the text by the head of the sub-menu link. A list link is dropped in favour of a fixed
// text, a content link keeps its own parameters and gets the stock appended, and a link with
// another head is used unchanged, without stock or date.
std::optional<std::string> ZELRequest_F10::makeURL() {
    auto link = subMenuLink(menuID, submenuID);
    if (!link) return std::nullopt;
    std::string text = *link;
    const std::string head = partBeforeQuestion(*link);
    // Escaped once and used in two forms: code 600000 in market 1 gives
    // "stockcode=600000.1&stkcode=600000".
    const std::string code = ZELEscapeValue(strCode);
    if (head == "newslist")
        text = "newslist?tc_mfuncno=504&tc_sfuncno=10&lmdm=xxld" +
               format("&isform=1&stockcode=%@.%d&stkcode=%@&market=%d&date=%@", code, market, code, market,
                      ZELEscapeValue(date));
    else if (head == "newscontent")
        text += format("&isform=1&stockcode=%@.%d&stkcode=%@", code, market, code);
    return ZELCutAtQuestion(text);
}

std::shared_ptr<ZELRequest_F10_XXLD_Content>
ZELRequest_F10_XXLD_Content::requestWithObserver(ZELQuoteObserver* observer, std::int32_t menuID,
                                                 std::int32_t submenuID, std::string strCode,
                                                 std::int32_t market, std::string newsID, std::string date) {
    if (!isF10Menu(menuID)) return nullptr;
    auto r = std::make_shared<ZELRequest_F10_XXLD_Content>();
    r->setUp(observer);
    r->menuID = menuID;
    r->submenuID = submenuID;
    r->strCode = std::move(strCode);
    r->newsID = std::move(newsID);
    r->date = std::move(date);
    r->market = market;
    return r;
}

// Leaves menuID and submenuID at 0. makeURL still looks up that pair and takes its fixed text when
// the tree has no link for it. newsID and date are both strings, so swapping them compiles.
std::shared_ptr<ZELRequest_F10_XXLD_Content>
ZELRequest_F10_XXLD_Content::requestWithObserver(ZELQuoteObserver* observer, std::string strCode,
                                                 std::int32_t market, std::string newsID, std::string date) {
    auto r = std::make_shared<ZELRequest_F10_XXLD_Content>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    r->market = market;
    r->newsID = std::move(newsID);
    r->date = std::move(date);
    return r;
}

std::optional<std::string> ZELRequest_F10_XXLD_Content::makeURL() {
    // The id and the date come from a reply: they are escaped like any value.
    const std::string code = ZELEscapeValue(strCode), id = ZELEscapeValue(newsID), day = ZELEscapeValue(date);
    // Only a list link leads to a text with the id and the date; a link with another head is used
    // as it stands, without them.
    if (auto link = subMenuLink(menuID, submenuID)) {
        std::string text = *link;
        if (partBeforeQuestion(*link) == "newslist")
            text = "newslist?tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld" +
                   format("&isform=1&stockcode=%@.%i&stkcode=%@&id=%@&date=%@", code, market, code, id, day);
        return ZELCutAtQuestion(text);
    }
    // Reached when the tree has no link. The stock is written differently here: the list text has
    // "stockcode=600000.1", this one "stockcode=600000&market=1". There is no part before a
    // question mark, so the text is returned without a pass through ZELCutAtQuestion.
    return format("tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld&&isform=1&stockcode=%@&market=%d&id=%@&date=%@", code,
                  market, id, day);
}

std::shared_ptr<ZELRequest_StockNews> ZELRequest_StockNews::requestWithObserver(ZELQuoteObserver* observer,
                                                                                std::int32_t funcID,
                                                                                std::string strCode) {
    auto r = std::make_shared<ZELRequest_StockNews>();
    r->setUp(observer);
    r->funcID = funcID;
    r->strCode = std::move(strCode);
    return r;
}

std::optional<std::string> ZELRequest_StockNews::makeURL() {
    // The content function is taken to be the one right after the list function: funcID 20 gives
    // "tc_sfuncno=20&cont_sfunc=21".
    return ZELCutAtQuestion(
        format("newslist?tc_mfuncno=504&tc_sfuncno=%i&cont_sfunc=%i&gpdm=%@", funcID, funcID + 1, strCode));
}

std::shared_ptr<ZELRequest_StockReports>
ZELRequest_StockReports::requestWithObserver(ZELQuoteObserver* observer, std::string strCode) {
    auto r = std::make_shared<ZELRequest_StockReports>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    return r;
}

// Lets a caller learn the report function without creating a list request. It reads the same link
// as makeURL, so the two agree, and it answers 0 when the link yields no function.
std::int32_t ZELRequest_StockReports::articleFunction() {
    return ZELContSfunc(kListLink).value_or(0);
}

std::optional<std::string> ZELRequest_StockReports::makeURL() {
    const std::string link = kListLink;
    if (auto func = ZELContSfunc(link)) ArticleFuncNo = *func;
    return ZELCutAtQuestion(link + format("&stockcode=%@", strCode));
}

std::shared_ptr<ZELRequest_StockReportsNews>
ZELRequest_StockReportsNews::requestWithObserver(ZELQuoteObserver* observer, std::int32_t funcID,
                                                 std::string newsID) {
    auto r = std::make_shared<ZELRequest_StockReportsNews>();
    r->setUp(observer);
    r->newsID = std::move(newsID);
    r->funcID = funcID;
    return r;
}

std::optional<std::string> ZELRequest_StockReportsNews::makeURL() {
    // The function number comes from the caller, not from a link; for reports of the research
    // list, ZELRequest_StockReports::articleFunction supplies it.
    return ZELCutAtQuestion(
        format("newslist?tc_mfuncno=504&tc_sfuncno=%i&newsid=%@&phonenum=%@", funcID, newsID, phoneNumber()));
}

std::shared_ptr<ZELRequest_StockZhenduan>
ZELRequest_StockZhenduan::requestWithObserver(ZELQuoteObserver* observer, std::string strCode) {
    auto r = std::make_shared<ZELRequest_StockZhenduan>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    return r;
}

std::optional<std::string> ZELRequest_StockZhenduan::makeURL() {
    return ZELCutAtQuestion(format("link:collist?tc_mfuncno=504&tc_sfuncno=82&stockcode=%@", strCode));
}

std::shared_ptr<ZELRequest_StockZhenduanDetailed>
ZELRequest_StockZhenduanDetailed::requestWithObserver(ZELQuoteObserver* observer, std::string strCode,
                                                      std::string link) {
    auto r = std::make_shared<ZELRequest_StockZhenduanDetailed>();
    r->setUp(observer);
    r->strCode = std::move(strCode);
    r->link = std::move(link);
    return r;
}

std::optional<std::string> ZELRequest_StockZhenduanDetailed::makeURL() {
    // The stock is appended with an ampersand, so the link handed to the factory must already have
    // a question mark and at least one parameter.
    return ZELCutAtQuestion(format("%@&stockcode=%@", link, strCode));
}

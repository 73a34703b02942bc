#include "quote/ZELAnswerReader.h"

#include "foundation/Text.h"
#include "quote/ZELF10Info.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELNewsErInt.h"
#include "quote/ZELNewsFavInfo.h"
#include "quote/ZELNewsInfo.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELShellBridge.h"
#include "quote/ZELStockNewsInfo.h"
#include "quote/ZELStockReportsContent.h"
#include "quote/ZELStockReportsInfo.h"
#include "quote/ZELStockZhenduanDeFen.h"
#include "quote/ZELStockZhenduanInfo.h"
#include "quote/ZELXXLDInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool hasRecords(const ZELTCRS::List& sets, std::size_t index) {
    return index < sets.size() && sets[index] && sets[index]->rowsAffected() > 0;
}

// Calls `each` once per record of the set, the cursor on that record.
template <class F>
void forEachRecord(ZELTCRS& set, F each) {
    if (!set.fetchFirst()) return;
    do {
        each(set);
    } while (set.fetchNext());
}

std::string infoText(const ZELTCRS& set) {
    return set.RecordsetInfo().value_or("");
}

std::string decimalText(const ZELTCRS& set, const char* column) {
    auto value = set.toZELFloatWithFieldName(column);
    return value ? value->toString() : std::string();
}

float singleOf(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

std::int64_t scaled(const std::string& text, std::int32_t magnification) {
    const float v = singleOf(text) * static_cast<float>(magnification);
    if (!std::isfinite(v)) return 0;
    return ZELClampToInt64(v);
}

ZELField plainField(const ZELTCRS& set, int column) {
    ZELField f;
    f.textId = set.getFieldNameAtIndex(column);
    f.value = ZELColumnText(set, column);
    return f;
}

std::shared_ptr<ZELBaseResponse> readSearch(const ZELTCRS::List& sets) {
    auto result = ZELResponse_Price::make();
    if (!hasRecords(sets, 0)) return result;
    result->stockArray.emplace();
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        auto stock = std::make_shared<ZELStock>();
        stock->fields.emplace();
        for (int i = 0; i < set.fieldCount(); ++i)
            stock->fields->push_back(plainField(set, i));
        result->stockArray->push_back(stock);
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readPrice(ZELBaseRequest& request, const ZELTCRS::List& sets) {
    auto result = ZELResponse_Price::make();
    if (!hasRecords(sets, 0)) return result;
    auto* price = dynamic_cast<ZELRequest_Price*>(&request);
    const std::vector<std::string> hidden = price ? price->hiddenColumns() : std::vector<std::string>{};
    result->stockArray.emplace();
    bool first = true;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        auto stock = std::make_shared<ZELStock>();
        stock->fields.emplace();
        stock->fieldDes.emplace();
        std::optional<ZELField> exchid, classid;
        for (int i = 0; i < set.fieldCount(); ++i) {
            if (first) stock->fieldDes->push_back(set.fieldDescAtIndex(i));
            ZELField f = plainField(set, i);
            f.bsort = price ? price->sortWithIndex(i) : false;
            f.sortId = price ? price->fieldWithIndex(i) : 0;
            if (std::find(hidden.begin(), hidden.end(), f.textId) != hidden.end()) {
                if (f.textId == "exchid")
                    exchid = std::move(f);
                else if (f.textId == "classid")
                    classid = std::move(f);
                continue;
            }
            stock->fields->push_back(std::move(f));
        }
        if (exchid) stock->fields->push_back(std::move(*exchid));
        if (classid) stock->fields->push_back(std::move(*classid));
        first = false;
        result->stockArray->push_back(stock);
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readSimplekmins(const ZELTCRS::List& sets) {
    auto result = ZELResponse_Simplekmins::make();
    if (!hasRecords(sets, 0)) return result;
    ZELTCRS& head = *sets[0];
    head.fetchFirst();
    auto stock = std::make_shared<ZELStock>();
    stock->fields.emplace();
    stock->fieldDes.emplace();
    std::int32_t magnification = 1;
    std::optional<std::string> close;
    for (int i = 0; i < head.fieldCount(); ++i) {
        stock->fieldDes->push_back(head.fieldDescAtIndex(i));
        ZELField f = plainField(head, i);
        if (f.textId == "precision") {
            // 10 to the power precision + 1; a precision outside 0..8 keeps the default.
            const std::int32_t precision = foundation::text::intValue(f.value.value_or(""));
            if (precision >= 0 && precision <= 8)
                for (std::int32_t k = 0; k <= precision; ++k)
                    magnification *= 10;
        } else if (f.textId == "zrsp") {
            close = f.value.value_or(""); // packed decimals as decimals, not as their packed integer
        }
        stock->fields->push_back(std::move(f));
    }
    if (magnification == 1) magnification = 10000;
    const std::int64_t closeValue = close ? scaled(*close, magnification) : 0;
    result->stock = stock;
    if (!hasRecords(sets, 1)) return result;
    stock->simplekmins.emplace();
    forEachRecord(*sets[1], [&](ZELTCRS& set) {
        ZELSimplekmin point;
        point.time = set.toIntWithFieldName("hqtm");
        point.priceValue = scaled(ZELColumnText(set, set.fieldsIndexWithName("zjcj")), magnification);
        point.avgPriceValue = point.priceValue;
        point.magnification = magnification;
        point.closeValue = closeValue;
        stock->simplekmins->push_back(point);
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readKline(const ZELTCRS::List& sets) {
    auto result = ZELResponse_kline::make();
    auto contains = [](const ZELTCRS& set, const char* word) {
        return !set.RecordsetInfo() || set.RecordsetInfo()->find(word) != std::string::npos;
    };
    for (const char* word : {"hq.kxbase", "hq.zx"}) {
        for (const auto& set : sets) {
            if (set && contains(*set, word)) {
                result->zelSet.push_back(set);
                break;
            }
        }
    }
    for (const auto& set : sets) {
        if (!set || !set->RecordsetInfo()) continue;
        const std::string& info = *set->RecordsetInfo();
        if (info.find("hq.kxbase") == std::string::npos && info.find("hq.zx") == std::string::npos)
            result->zelSet.push_back(set);
    }
    return result;
}

// A result whose `infolistArray` holds one dictionary per record of set 0,
// each read into its record class and turned into its dictionary.
template <class Result, class Record>
std::shared_ptr<Result> readInfoList(const ZELTCRS::List& sets) {
    auto result = Result::make();
    if (sets.empty() || !sets[0]) return result;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        result->infolistArray.push_back(Record::fromRecord(set).toDictionary());
    });
    return result;
}

template <class Result>
std::shared_ptr<Result> readErInt(const ZELTCRS::List& sets, const char* key) {
    auto result = Result::make();
    if (sets.empty() || !sets[0]) return result;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        result->infolistArray.push_back(ZELNewsErInt::fromRecord(set).toDictionary(key));
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readUpLoad(const ZELTCRS::List& sets) {
    auto result = ZELResponse_UpLoad::make();
    result->bsucess = false;
    if (hasRecords(sets, 0)) {
        sets[0]->fetchFirst();
        result->bsucess = sets[0]->toStringWithFieldName("ER_String") == "OK";
    }
    return result;
}

std::shared_ptr<ZELBaseResponse> readDownLoad(const ZELTCRS::List& sets) {
    auto result = ZELResponse_DownLoad::make();
    if (!hasRecords(sets, 0)) return result;
    sets[0]->fetchFirst();
    std::string text = sets[0]->toStringWithFieldName("ER_String");
    if (text.empty()) {
        result->bsucess = false;
        return result;
    }
    if (auto eq = text.find('='); eq != std::string::npos) text = text.substr(eq + 1);
    std::vector<stockSelf> stocks;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // A piece without "." names no market and is skipped.
        if (auto dot = piece.find('.'); !piece.empty() && dot != std::string::npos)
            stocks.emplace_back(piece.substr(0, dot), foundation::text::intValue(piece.substr(dot + 1)), 0);
        start = end + 1;
    }
    if (auto& replace = ZELShellBridge::shared().replaceWatchList) replace(stocks);
    return result;
}

std::shared_ptr<ZELBaseResponse> readList(const ZELTCRS::List& sets) {
    auto result = ZELResponse_List::make();
    if (!hasRecords(sets, 0)) return result;
    result->mainTitles.emplace();
    forEachRecord(*sets[0],
                  [&](ZELTCRS& set) { result->mainTitles->push_back(set.toStringWithFieldName("F_SNAME")); });
    return result;
}

std::shared_ptr<ZELBaseResponse> readF10(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0] && infoText(*sets[0]) == "get xxld")
        return readInfoList<ZELResponse_XXLD, ZELXXLDInfo>(sets);
    auto result = ZELResponse_F10::make();
    if (sets.empty() || !sets[0]) return result;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        result->infoContent.push_back(ZELF10Info::fromRecord(set).toDictionary());
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readReports(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0] && infoText(*sets[0]) == "get GongSiYanJiuSuLan")
        return readInfoList<ZELResponse_StockReports, ZELStockReportsInfo>(sets);
    return readInfoList<ZELResponse_StockReportsNews, ZELStockReportsContent>(sets);
}

// Null for a diagnosis answer of another kind.
std::shared_ptr<ZELBaseResponse> readZhenduan(const ZELTCRS::List& sets) {
    const std::string info = !sets.empty() && sets[0] ? infoText(*sets[0]) : std::string();
    if (info == "get GeGuZhenDuanDeFen")
        return readInfoList<ZELResponse_StockZhenduan, ZELStockZhenduanDeFen>(sets);
    if (info == "get GeGuZhenDuan")
        return readInfoList<ZELResponse_StockZhenduanDetailed, ZELStockZhenduanInfo>(sets);
    return nullptr;
}

std::shared_ptr<ZELBaseResponse> readCJMX(const ZELTCRS::List& sets) {
    auto result = ZELResponse_StockCJMX::make();
    std::vector<std::shared_ptr<ZELStock>> stocks;
    std::optional<ZELField> close;
    for (std::size_t index = 0; index < sets.size(); ++index) {
        const auto& set = sets[index];
        if (!set) continue;
        set->fetchFirst();
        if (index == 1) {
            if (!close) break;
            forEachRecord(*set, [&](ZELTCRS& s) {
                auto stock = std::make_shared<ZELStock>();
                stock->fields.emplace();
                const std::int32_t t = s.toIntWithFieldName("fbtm");
                char time[32];
                std::snprintf(time, sizeof time, "%02i:%02i", t / 100, t % 100);
                stock->fields->push_back({"fbtm", std::string(time)});
                stock->fields->push_back({"zjcj", decimalText(s, "zjcj")});
                stock->fields->push_back({"cjsl", s.toStringWithFieldName("cjsl")});
                stock->fields->push_back({"direct", std::to_string(s.toIntWithFieldName("direct"))});
                stock->fields->push_back({"tcount", std::to_string(s.toIntWithFieldName("tcount"))});
                stock->fields->push_back({close->textId, close->value});
                stocks.push_back(stock);
            });
            continue;
        }
        if (index == 0 && set->rowsAffected() > 0) {
            if (auto zrsp = set->toZELFloatWithFieldName("zrsp")) close = ZELField{"zrsp", zrsp->toString()};
        }
        result->zelArray.push_back(set);
    }
    if (close) result->fieldArray = std::move(stocks);
    return result;
}

} // namespace

std::string ZELColumnText(const ZELTCRS& set, int column) {
    auto desc = set.fieldDescAtIndex(column);
    if (desc && desc->fieldType() == ZELTCRSTypePacked) {
        auto value = set.toZELFloatAtIndex(column);
        return value ? value->toString() : std::string();
    }
    return set.toStringAtIndex(column);
}

std::shared_ptr<ZELBaseResponse> ZELReadAnswer(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                               const std::vector<std::uint8_t>& body) {
    if (!sets.empty() && sets[0] && sets[0]->isError()) {
        sets[0]->fetchFirst();
        return ZELBaseResponse::failure(sets[0]->getError());
    }
    const std::string& key = request.idkey;
    if (startsWith(key, "ZELRequestRegister")) return ZELReadRegisterAnswer(sets);
    if (startsWith(key, "ZELRequestRegBackground")) return ZELReadRegBackgroundAnswer(sets);
    if (startsWith(key, "ZELRequestLogonServer")) return ZELReadLogonAnswer(sets, request.askedCountingSleep);
    if (startsWith(key, "ZELRequestLogonMenu")) return ZELReadMenuAnswer(body);
    if (startsWith(key, "ZELRequestSearch")) return readSearch(sets);
    if (startsWith(key, "ZELRequestPrice") || startsWith(key, "ZELRequestCyjj"))
        return readPrice(request, sets);
    if (startsWith(key, "ZELRequestSimplekmins")) return readSimplekmins(sets);
    if (startsWith(key, "ZELRequestkline")) return readKline(sets);
    if (startsWith(key, "ZELRequestNewsFavorited"))
        return readInfoList<ZELResponse_News_Favorited, ZELNewsFavInfo>(sets);
    if (startsWith(key, "ZELRequestNewsAddFavorited"))
        return readErInt<ZELResponse_News_AddFavorited>(sets, "fkey");
    if (startsWith(key, "ZELRequestNewsDelFavorited"))
        return readErInt<ZELResponse_News_DelFavorited>(sets, "dkey");
    if (startsWith(key, "ZELRequestNewsScore")) return readErInt<ZELResponse_News_Score>(sets, "skey");
    if (startsWith(key, "ZELRequestUpLoad")) return readUpLoad(sets);
    if (startsWith(key, "ZELRequestDownLoad")) return readDownLoad(sets);
    if (startsWith(key, "ZELRequestList")) return readList(sets);
    if (startsWith(key, "ZELRequestNews")) return readInfoList<ZELResponse_News, ZELNewsInfo>(sets);
    if (startsWith(key, "ZELRequestF10")) return readF10(sets);
    if (startsWith(key, "ZELRequestStockNews"))
        return readInfoList<ZELResponse_StockNews, ZELStockNewsInfo>(sets);
    if (startsWith(key, "ZELRequestStockReports")) return readReports(sets);
    if (startsWith(key, "ZELRequestStockCurData")) {
        auto result = ZELResponse_StockCurData::make();
        if (!sets.empty()) result->zelResult = sets[0];
        return result;
    }
    if (startsWith(key, "ZELRequestStockFschart")) {
        auto result = ZELResponse_StockFschart::make();
        result->zelSet = sets;
        return result;
    }
    if (startsWith(key, "ZELRequestStockCJMX")) return readCJMX(sets);
    if (startsWith(key, "ZELRequestStockZhenduan")) return readZhenduan(sets);
    return nullptr;
}

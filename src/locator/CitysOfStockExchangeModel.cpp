#include "locator/CitysOfStockExchangeModel.h"

#include <utility>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "kit/ZELNetwork.h"

namespace {

LBSCityGroup group(const std::string& province, const std::string& cities) {
    return {province, foundation::text::split(cities, "|")};
}

} // namespace

LBSCityList CitysOfStockExchangeModel::defaultCityList() {
    return {
        group("安徽", "蚌埠|合肥|黄山|马鞍山|芜湖"),
        group("北京", "北京"),
        group("福建", "福州|厦门|漳州"),
        group("甘肃", "白银|兰州"),
        group("广东", "东莞|佛山|广州|惠州|江门|揭阳|廉江|汕头|深圳|湛江|中山|珠海"),
        group("广西", "桂林|柳州|南宁"),
        group("贵州", "贵阳"),
        group("海南", "海口|三亚"),
        group("河北", "廊坊|秦皇岛|石家庄|邢台"),
        group("河南", "郑州"),
        group("黑龙江", "大庆|哈尔滨"),
        group("湖北", "荆门|武汉|襄樊|宜昌|枣阳"),
        group("湖南", "长沙|娄底"),
        group("吉林", "长春"),
        group("江苏", "南京|苏州|扬州|镇江"),
        group("江西", "赣州|南昌"),
        group("辽宁", "大连|沈阳"),
        group("内蒙古", "包头|呼和浩特"),
        group("宁夏", "银川"),
        group("青海", "格尔木|西宁"),
        group("山东", "济南|临淄|青岛|潍坊|烟台"),
        group("山西", "侯马|晋中|临汾|太原"),
        group("陕西", "渭南|西安"),
        group("上海", "上海"),
        group("四川", "成都"),
        group("天津", "天津"),
        group("新疆", "乌鲁木齐"),
        group("云南", "昆明"),
        group("浙江", "长兴县|德清|杭州|湖州|嘉兴|金华|兰溪|丽水|宁波|平湖|衢州|上虞|绍兴|台州|温州|义乌"),
        group("重庆", "重庆"),
    };
}

CitysOfStockExchangeModel::CitysOfStockExchangeModel() {
    LocalSerialization::loadModel(*this);
}

CitysOfStockExchangeModel::~CitysOfStockExchangeModel() {
    LocalSerialization::saveModel(*this);
    if (unansweredCheck_) foundation::RunLoop::main().cancel(unansweredCheck_);
    if (ZELNetwork::hasNetwork()) ZELNetwork::network().cancelRequestWithObserver(this);
}

void CitysOfStockExchangeModel::requestData() {
    auto& network = ZELNetwork::network();
    if (!network.connection()) {
        // The request would go nowhere, and nothing would ever answer it.
        asking_ = false;
        fail(kLBSOfflineCode, "no connection to the firm's server");
        return;
    }
    asking_ = true;
    unanswered_ = false;
    network.sendRequestWithObserver(this, kRequestKey, 3);
}

void CitysOfStockExchangeModel::fail(int code, std::string message) {
    bindDidError(LBSError{kLBSServerErrorDomain, code, std::move(message)});
}

void CitysOfStockExchangeModel::stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) {
    if (identifier != kRequestKey || !asking_) return;
    asking_ = false;
    // A reply or a failure is told right after this; a time-out is not told
    // at all, and fails on the next turn of the loop.
    unanswered_ = true;
    if (unansweredCheck_) return;
    std::weak_ptr<BaseModel> self = weak_from_this();
    unansweredCheck_ = foundation::RunLoop::main().schedule(0, [this, self] {
        const auto alive = self.lock();
        if (!alive) return;
        unansweredCheck_ = 0;
        if (!std::exchange(unanswered_, false)) return;
        fail(ZELErrorCodeTimeout, ZELErrorTextTimeout);
    });
}

void CitysOfStockExchangeModel::respondWithError(const ZELError& error, const std::string& identifier) {
    if (identifier != kRequestKey) return;
    asking_ = false;
    unanswered_ = false;
    fail(error.code, error.message);
}

foundation::Value::Dictionary CitysOfStockExchangeModel::encoderWithLocalSerialization() const {
    // The file keeps what it held.
    if (!storable_) return {};
    foundation::Value::Array cities;
    for (const auto& g : cityArray_)
        cities.push_back(g.toValue());
    return {{"cityArray", foundation::Value(std::move(cities))}, {"version", foundation::Value(version_)}};
}

void CitysOfStockExchangeModel::decoderWithLocalSerialization(
    const std::optional<foundation::Value::Dictionary>& stored) {
    cityArray_.clear();
    const foundation::Value::Array* cities = nullptr;
    if (stored)
        if (auto it = stored->find("cityArray"); it != stored->end()) cities = it->second.arrayPtr();
    if (!cities) {
        version_ = kDefaultVersion;
        cityArray_ = defaultCityList();
        return;
    }
    for (const auto& entry : *cities)
        if (auto g = LBSCityGroup::fromValue(entry)) cityArray_.push_back(std::move(*g));
    auto it = stored->find("version");
    version_ = it != stored->end() ? it->second.stringValue() : std::string();
}

std::optional<std::string> CitysOfStockExchangeModel::requestStringForIndentifier(const std::string& identifier) {
    if (identifier != kRequestKey) return std::nullopt;
    // The version is the server's own text: escaped, so that it cannot add
    // pairs to the request.
    return "tc_mfuncno=400&tc_sfuncno=1&version=" + foundation::text::percentEscape(version_, "-._~");
}

bool CitysOfStockExchangeModel::respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
    if (identifier != kRequestKey) return true;
    asking_ = false;
    unanswered_ = false;
    if (!recordSets || recordSets->empty()) {
        fail(ZELErrorCodeIllegalData, "the city list could not be read");
        return true;
    }
    const auto& sets = *recordSets;
    for (const auto& set : sets) {
        if (set && set->isError()) {
            fail(ZELErrorCodeServer, set->getError());
            return true;
        }
    }
    std::string newVersion;
    if (!sets.empty() && sets[0] && sets[0]->fetchFirst()) newVersion = sets[0]->toStringWithFieldName("version");
    if (!newVersion.empty() && newVersion != version_ && sets.size() > 1 && sets[1] &&
        recordSets.cameWhole()) {
        // A new version is kept only together with its whole list, so that
        // a reply without it (or one that came cut) is asked for again next
        // time.
        auto& list = *sets[1];
        LBSCityList cities;
        std::size_t names = 0;
        for (bool row = list.fetchFirstWithCells(); row; row = list.fetchNext()) {
            std::string province = list.toStringWithFieldName("province");
            std::string city = list.toStringWithFieldName("city");
            names += province.size() + city.size();
            cities.push_back(group(province, city));
        }
        cityArray_ = std::move(cities);
        version_ = newVersion;
        // Names that each name their own bytes of the reply are at most twice
        // those bytes; a list past that names the same bytes over and over:
        // it is shown, but not written (the file is never larger than the
        // reply), and asked for again next time.
        storable_ = names <= 2 * list.bodyLength();
    }
    bindDidFinishData(LBSCityList(cityArray_));
    return true;
}

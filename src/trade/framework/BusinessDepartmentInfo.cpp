#include "trade/framework/BusinessDepartmentInfo.h"

#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"
#include "trade/framework/TradeReply.h"

#include <algorithm>
#include <cstring>

namespace {

using foundation::Value;

std::string cachePath() {
    return foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName);
}

Value toValue(const BranchArea& area) {
    Value orgs = Value::array();
    for (const auto& org : area.orgList)
        orgs.append(Value::dictionary({{"orgId", org.orgId}, {"orgPrefix", org.orgPrefix}, {"orgName", org.orgName}}));
    return Value::dictionary({{"areaId", area.areaId}, {"areaName", area.areaName}, {"orgList", std::move(orgs)}});
}

std::int32_t int32Of(const Value& value) {
    return std::int32_t(value.integerValue());
}

// Entries of a damaged file that are not dictionaries are left out.
std::vector<BranchArea> areasOf(const Value& list) {
    std::vector<BranchArea> areas;
    const auto* items = list.arrayPtr();
    if (!items) return areas;
    for (const auto& item : *items) {
        if (!item.isDictionary()) continue;
        BranchArea area{int32Of(item["areaId"]), item["areaName"].stringValue(), {}};
        if (const auto* orgs = item["orgList"].arrayPtr())
            for (const auto& org : *orgs)
                if (org.isDictionary())
                    area.orgList.push_back(
                        {int32Of(org["orgId"]), int32Of(org["orgPrefix"]), org["orgName"].stringValue()});
        areas.push_back(std::move(area));
    }
    return areas;
}

} // namespace

BusinessDepartmentInfo& BusinessDepartmentInfo::sharedInstance() {
    static BusinessDepartmentInfo* info = new BusinessDepartmentInfo();
    return *info;
}

BusinessDepartmentInfo::BusinessDepartmentInfo() {
    readContentFile();
}

void BusinessDepartmentInfo::reloadForTesting() {
    version_.clear();
    departmentArray_.clear();
    readContentFile();
}

bool BusinessDepartmentInfo::isNeedUpdate(const std::optional<std::string>& version) const {
    if (!version || version->empty()) return false;
    return *version != version_;
}

bool BusinessDepartmentInfo::isNeedUpdateForAnnouncedVersion() const {
    return isNeedUpdate(foundation::UserDefaults::standard().stringForKey(kAnnouncedVersionKey));
}

void BusinessDepartmentInfo::setNewVersion(const std::optional<std::string>& version,
                                           const std::optional<std::vector<BranchArea>>& areas) {
    if (!version || !areas) return;
    version_ = *version;
    departmentArray_ = *areas;
    saveContentFile();
}

bool BusinessDepartmentInfo::saveContentFile() const {
    Value list = Value::array();
    for (const auto& area : departmentArray_)
        list.append(toValue(area));
    // Binary: about the size of the reply the list came in (the XML form
    // takes some 150 bytes more a branch). Either form reads back.
    const auto bytes = foundation::propertyListToBytes(Value::dictionary({{"version", version_}, {"bdInfo", list}}),
                                                       foundation::PlistFormat::Binary);
    // A cache its reader would not take is not written: the file keeps the
    // list before, under its own version, and the next login asks again.
    if (!bytes || bytes->size() > kMaxCacheBytes) return false;
    return foundation::writeFileAtomically(cachePath(), *bytes);
}

void BusinessDepartmentInfo::readContentFile() {
    auto content = foundation::readPropertyList(cachePath(), kMaxCacheBytes);
    if (!content || !content->isDictionary()) return;
    if (const auto* version = content->find("version"); version && version->isString())
        version_ = *version->stringPtr();
    if (const auto* list = content->find("bdInfo"); list && list->isArray()) departmentArray_ = areasOf(*list);
}

std::vector<BranchArea> BusinessDepartmentInfo::areasFromRecordSet(ZELTCRS& set) {
    std::vector<BranchArea> areas;
    trade::forEachRow(set, [&](ZELTCRS& row) {
        const std::int32_t areaId = row.toIntWithFieldName("eb_area_id");
        if (areas.empty() || areas.back().areaId != areaId)
            areas.push_back({areaId, row.toStringWithFieldName("area_name"), {}});
        // Made at its size: the list keeps it.
        const std::string server = row.toStringWithFieldName("org_name");
        std::string name;
        name.reserve(server.size() + std::strlen(kOrgNameSuffix));
        name.append(server).append(kOrgNameSuffix);
        areas.back().orgList.push_back(
            {row.toIntWithFieldName("org_code"), row.toIntWithFieldName("prefix_code"), std::move(name)});
    });
    return areas;
}

std::size_t BusinessDepartmentInfo::namesBytes(const std::vector<BranchArea>& areas) {
    const std::size_t suffix = std::strlen(kOrgNameSuffix);
    std::size_t bytes = 0;
    for (const auto& area : areas) {
        bytes += area.areaName.size();
        for (const auto& org : area.orgList)
            bytes += org.orgName.size() - std::min(org.orgName.size(), suffix);
    }
    return bytes;
}

void BusinessDepartmentInfo::readBranchListReply(const ZELRecordSets& reply) {
    // A list whose reply came cut (its names, or rows, may be missing) is
    // not kept under the announced version: the next login asks for it
    // again.
    if (!reply || !reply.cameWhole()) return;
    ZELTCRS* first = trade::setAt(*reply, 0);
    if (!first) return;
    const auto announced = foundation::UserDefaults::standard().stringForKey(kAnnouncedVersionKey);
    auto areas = areasFromRecordSet(*first);
    // Names that each name their own bytes of the reply are at most twice
    // those bytes (a byte above 127 of an 8-bit text is two of UTF-8, a
    // UTF-16 character three for two). Names past that name the same bytes
    // over and over: the list is shown, but not written, so that the file
    // is never larger than the reply; the next login asks for it again.
    if (!announced || namesBytes(areas) <= 2 * first->bodyLength()) {
        setNewVersion(announced, areas);
        return;
    }
    version_ = *announced;
    departmentArray_ = std::move(areas);
}

std::optional<BranchPosition> BusinessDepartmentInfo::positionOf(std::int32_t areaId, std::int32_t orgId) const {
    if (departmentArray_.empty()) return std::nullopt;
    BranchPosition at;
    if (areaId == -1 || orgId == -1) return at;
    for (std::size_t a = 0; a < departmentArray_.size(); ++a) {
        if (departmentArray_[a].areaId != areaId) continue;
        at.area = a;
        const auto& orgs = departmentArray_[a].orgList;
        for (std::size_t o = 0; o < orgs.size(); ++o)
            if (orgs[o].orgId == orgId) {
                at.org = o;
                break;
            }
        break;
    }
    return at;
}

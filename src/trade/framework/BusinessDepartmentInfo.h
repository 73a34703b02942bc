#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"

// One branch office: its code (sent as the login's `orgid`), the prefix that
// completes short fund-account numbers, and its display name.
struct BranchOffice {
    std::int32_t orgId = 0;
    std::int32_t orgPrefix = 0;
    std::string orgName; // the server's name followed by "营业部"

    bool operator==(const BranchOffice&) const = default;
};

// An area with its branch offices in order.
struct BranchArea {
    std::int32_t areaId = 0;
    std::string areaName;
    std::vector<BranchOffice> orgList;

    bool operator==(const BranchArea&) const = default;
};

// Positions of an area and a branch inside it.
struct BranchPosition {
    std::size_t area = 0;
    std::size_t org = 0;
    bool operator==(const BranchPosition&) const = default;
};

// The branch-office list, grouped by area, kept on the device with the
// version it came with ("BusinessDepartmentInfo.plist" in Documents). The
// trade login asks the server for it (501/44) only when the version that the
// quote service's log-on announced (`ZELyybVersion`) differs.
class BusinessDepartmentInfo {
public:
    static constexpr const char* kCacheFileName = "BusinessDepartmentInfo.plist";
    static constexpr const char* kAnnouncedVersionKey = "ZELyybVersion";
    static constexpr const char* kRequestKey = "LoginRequestBusinessDepartment";
    // The largest cache read, and written: a list whose cache would be
    // larger is kept for the run only.
    static constexpr std::size_t kMaxCacheBytes = 16u << 20;

    // The one cache, read from its file on first use.
    static BusinessDepartmentInfo& sharedInstance();
    BusinessDepartmentInfo(const BusinessDepartmentInfo&) = delete;
    BusinessDepartmentInfo& operator=(const BusinessDepartmentInfo&) = delete;

    const std::vector<BranchArea>& getArray() const { return departmentArray_; }
    const std::string& getVersion() const { return version_; }
    const std::string& version() const { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }

    // Whether a version calls for a new list: never for none or empty text,
    // else when it differs from the cached one.
    bool isNeedUpdate(const std::optional<std::string>& version) const;
    // Whether the announced version calls for a new list.
    bool isNeedUpdateForAnnouncedVersion() const;
    // Replaces version and list and writes the file (nothing when either is
    // missing; the file is left as it was when the list's would pass
    // kMaxCacheBytes).
    void setNewVersion(const std::optional<std::string>& version, const std::optional<std::vector<BranchArea>>& areas);
    bool saveContentFile() const;
    // Takes what the file holds; a missing or unreadable file changes nothing.
    void readContentFile();

    // The areas of a branch-list reply's first set, rows of one area coming
    // together.
    static std::vector<BranchArea> areasFromRecordSet(ZELTCRS& set);
    // Stores a branch-list reply under the announced version, when its body
    // came whole. A list whose names hold more than twice the reply's bytes
    // (names that name the same bytes of the reply over and over) is taken
    // for this run, and not written.
    void readBranchListReply(const ZELRecordSets& reply);
    // What follows the server's name of a branch.
    static constexpr const char* kOrgNameSuffix = "营业部";
    // The branch-list request text.
    static constexpr const char* kRequestText = "TC_MFUNCNO=501&TC_SFUNCNO=44";

    // Where a chosen area and branch lie: the area by id and the branch by
    // code inside it, position 0 for whatever is unset (-1) or not found;
    // nothing when the list is empty.
    std::optional<BranchPosition> positionOf(std::int32_t areaId, std::int32_t orgId) const;

    // Tests: empties the cache and reads the file again.
    void reloadForTesting();

private:
    BusinessDepartmentInfo();
    // The bytes of the names of the areas and branches, without the suffix.
    static std::size_t namesBytes(const std::vector<BranchArea>& areas);

    std::string version_;
    std::vector<BranchArea> departmentArray_;
};

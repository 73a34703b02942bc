#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The recipe of one trade page: the page's class (by name), the initialiser
// that builds it and the numbers passed after the frame. A sub-menu container
// keeps one per title and builds the page only when it is chosen; the trade
// menus describe their own pages the same way. TradePageRegistry turns a
// recipe into a page.
class SubViewMethod {
public:
    static constexpr const char* kInitWithFrame = "initWithFrame:";
    static constexpr const char* kInitWithFrameWithType = "initWithFrame:withType:";

    SubViewMethod() = default;
    SubViewMethod(std::string className, std::string selector = {}, std::vector<std::int32_t> parameter = {})
        : className_(std::move(className)), selector_(std::move(selector)), parameter_(std::move(parameter)) {}
    // The common recipe "initWithFrame:withType:" with one type.
    static SubViewMethod withType(std::string className, std::int32_t type) {
        return SubViewMethod(std::move(className), kInitWithFrameWithType, {type});
    }

    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }
    // The initialiser as set (empty: none set).
    const std::string& selector() const { return selector_; }
    void setSelector(std::string selector) { selector_ = std::move(selector); }
    const std::vector<std::int32_t>& parameter() const { return parameter_; }
    void setParameter(std::vector<std::int32_t> parameter) { parameter_ = std::move(parameter); }

    // The initialiser to call: the one set, or "initWithFrame:".
    const std::string& initialiser() const;

    bool operator==(const SubViewMethod&) const = default;

private:
    std::string className_;
    std::string selector_;
    std::vector<std::int32_t> parameter_;
};

/*
 * Translates between index, code and name of the account kinds through one fixed table, whose row
 * order defines the indexes. Unknown input falls back differently by direction: an index out of
 * range gives Z, which is row 1, while an unknown code gives row 0.
 */
#include "trade/framework/AccountType.h"

#include <array>

#include "foundation/Text.h"

namespace {

struct Kind {
    char code;
    const char* name;
};

// The rows must number kCount, since a row left out would leave a null name for getContentByIndex
// to turn into a string.
constexpr std::array<Kind, AccountType::kCount> kKinds{{
    {'C', "客户代码"},
    {'Z', "资金账号"},
    {'0', "深A股东"},
    {'1', "沪A股东"},
    {'2', "深B股东"},
    {'3', "沪B股东"},
    {'6', "三板A股东"},
    {'7', "三板美股东"},
}};

} // namespace

char AccountType::getTypeByIndex(int index) {
    if (index < 0 || index >= kCount) return 'Z';
    return kKinds[std::size_t(index)].code;
}

int AccountType::getIndexByType(char type) {
    for (int i = 0; i < kCount; ++i)
        if (kKinds[std::size_t(i)].code == type) return i;
    return 0;
}

std::string AccountType::getContentByIndex(int index) {
    if (index < 0 || index >= kCount) return {};
    return kKinds[std::size_t(index)].name;
}

std::string AccountType::getContentByType(char type) {
    return getContentByIndex(getIndexByType(type));
}

int AccountType::getTypeByName(const std::string& name) {
    for (const auto& kind : kKinds)
        if (name == kind.name) return kind.code;
    return -1;
}

std::string AccountType::getTypeNameByType(char type) {
    // For 7 this keeps 三板美, where two characters would give the same 三板 as 6.
    const std::size_t length = (type == '5' || type == '7') ? 3 : 2;
    return foundation::text::substringUtf16(getContentByType(type), 0, length);
}

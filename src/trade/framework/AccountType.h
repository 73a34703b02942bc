#pragma once

#include <string>

// The eight kinds of account a trade login names the customer by: fund
// account (Z, the default), customer code (C) and the shareholder accounts
// of the markets. The code is sent as the login's `inputtype`.
class AccountType {
public:
    static constexpr int kCount = 8;

    // The code of an index; Z outside 0 to 7.
    static char getTypeByIndex(int index);
    // The index of a code; 0 for a code not in the table.
    static int getIndexByType(char type);
    // The kind's name ("资金账号"); empty outside 0 to 7.
    static std::string getContentByIndex(int index);
    // The name of a code ("客户代码" for a code not in the table).
    static std::string getContentByType(char type);
    // The code of the kind with exactly this name, or -1.
    static int getTypeByName(const std::string& name);
    // The short name: the first three characters of the name for the codes 5
    // and 7, the first two for every other code ("资金", "深A", "三板美").
    static std::string getTypeNameByType(char type);
};

#pragma once

#include <cstdint>
#include <string>

// One column of the record table: its width, title, the record field it
// shows (the argument of the record's valToText) and the right margin the
// field view leaves inside it.
struct KTUITableViewField {
    double width = 0;
    std::string text;
    bool bEnable = false;
    std::int32_t offset = 0;
    std::int32_t value = 0;
};

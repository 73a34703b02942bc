#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A node of the server's menu tree.
struct ZELMenuInfo {
    std::int32_t cm_menu_id = 0;
    std::int32_t cm_menu_pid = 0;
    std::string cm_menu_name;
    std::string cm_menu_link;
    std::string cm_menu_image;
    std::int32_t cm_menu_ishide = 0;
    std::vector<std::shared_ptr<ZELMenuInfo>> subMenu;
};

// A configuration parameter of the menu answer.
struct ZELParamInfo {
    std::string sys_conf_key;
    std::string sys_conf_value;
};

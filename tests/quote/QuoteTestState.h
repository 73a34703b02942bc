/*
 * Clears the menu tree, the menu globals, the log-on state and the shell bridge before and after
 * each test, and builds menu and parameter records. A derived fixture calls this SetUp first and
 * this TearDown last.
 */
#pragma once

#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELShellBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Resets the quote service's process-wide state around each test.
class QuoteStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        ZELMenuTree::shared().reset();
        ZELResetMenuGlobals();
        ZELLogonState::shared().reset();
        // Assigning a new bridge also drops callbacks a test installed.
        ZELShellBridge::shared() = ZELShellBridge{};
    }

    static ZELMenuInfo menu(std::int32_t id, std::int32_t pid, std::string link, std::string name = "",
                            std::int32_t hide = 0) {
        ZELMenuInfo m;
        m.cm_menu_id = id;
        m.cm_menu_pid = pid;
        m.cm_menu_link = std::move(link);
        // Without a name, id 7 becomes "m7".
        m.cm_menu_name = name.empty() ? "m" + std::to_string(id) : std::move(name);
        m.cm_menu_ishide = hide;
        return m;
    }

    static void setParams(std::vector<ZELParamInfo> params) {
        ZELMenuTree::shared().loadParamRecords(params);
    }
};

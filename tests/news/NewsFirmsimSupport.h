#pragma once

// The news screens against the demo server: a logged-on quote service, a
// phone window, a fixed moment on both clocks, and a fresh read state.
#include <gtest/gtest.h>

#include "firmsim/charts/DemoPricePath.h"
#include "foundation/Date.h"
#include "foundation/UserDefaults.h"
#include "market/GridFirmsimSupport.h"
#include "news/KTNewsCenter.h"
#include "news/KTUIMainNewsController.h"
#include "news/KTUINewsInfoController.h"
#include "news/KTUITitleNewsController.h"
#include "ui/Label.h"
#include "ui/TextView.h"

#include <cstdlib>
#include <filesystem>

namespace newstest {

// 2026-12-12 10:00:00 on the GMT+8 clock.
inline constexpr double kMorning = 1797040800;

class NewsFirmsimTest : public markettest::GridFirmsimTest {
protected:
    void SetUp() override {
        setNow(kMorning);
        KTNewsCenter::uninitNewsCenter();
        std::filesystem::remove(KTNewsCenter::filePath());
        foundation::UserDefaults::standard().setBool("is_first_login", true);
        GridFirmsimTest::SetUp();
    }
    void TearDown() override {
        GridFirmsimTest::TearDown();
        KTNewsCenter::uninitNewsCenter();
        foundation::UserDefaults::standard().removeObjectForKey("is_first_login");
        firmsim::demo::setFixedTime(std::nullopt);
        foundation::WallClock::useSystem();
    }

    static void setNow(double secondsSince1970) {
        foundation::WallClock::setFixed(secondsSince1970);
        firmsim::demo::setFixedTime(std::time_t(secondsSince1970));
    }

    // Lets pushes and pops finish.
    void settle() {
        phone->advance(1.0);
        foundation::RunLoop::main().poll();
        phone->window->layoutIfNeeded();
    }

    // The news root shown in the window, its columns loaded.
    std::shared_ptr<KTUIMainNewsController> showRoot() {
        auto root = std::make_shared<KTUIMainNewsController>();
        nav_ = show(root);
        settle();
        return root;
    }

    // Opens row `row` of the root and waits for its first headlines.
    std::shared_ptr<KTUITitleNewsController> openList(KTUIMainNewsController& root, int row) {
        root.openRow(row);
        settle();
        auto list = std::dynamic_pointer_cast<KTUITitleNewsController>(nav_->viewControllers().back());
        if (!list) return nullptr;
        waitFor([&] { return list->data().has_value(); });
        return list;
    }

    // Opens headline `row` of the list and waits for its text.
    std::shared_ptr<KTUINewsInfoController> openArticle(KTUITitleNewsController& list, int row) {
        list.openHeadline(row);
        settle();
        auto article = std::dynamic_pointer_cast<KTUINewsInfoController>(nav_->viewControllers().back());
        if (article) waitFor([&] { return article->textView()->text() != "正在下载信息..."; });
        return article;
    }

    // Waits for an alert and answers it with its first button; its message.
    std::string answerAlert() {
        if (!waitFor([&] { return !phone->driver->modals().empty(); })) return {};
        const std::string message = phone->driver->modals().back().message;
        phone->driver->tapModalButton(0);
        settle();
        return message;
    }

    // Writes a picture of the window for a look at it (QV_NEWS_SHOTS names
    // the folder; without it no picture is written).
    void shot(const std::string& name) {
        const char* dir = std::getenv("QV_NEWS_SHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        phone->driver->renderPng(std::string(dir) + "/" + name + ".png");
    }

    std::shared_ptr<kpNavigationController> nav_;
};

} // namespace newstest

// The e-contract pages given texts of 200 KB by the counter (one line, short
// lines, no spaces): the agreement's title and the survey's questions show
// their first lines, cut with "…", and lay out no more than those lines
// hold; the agreement itself stays on the page below its title.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Text.h"
#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/fund/econtract/RiskQuestionList.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/TestDriver.h"
#include "ui/TextView.h"

namespace {

std::vector<std::string> longTexts() {
    auto numbered = [](const std::string& piece, bool spaced) {
        std::string text;
        for (int i = 0; text.size() < 200 * 1024; ++i)
            text += std::to_string(i) + (spaced ? " " : "") + piece;
        return text;
    };
    return {numbered("电子签名约定书，请仔细阅读。", true), numbered("约定 R4\n", true),
            numbered("abcdefghijklmnopqrstuvwxyz0123456789", false)};
}

class LongTextAgreementTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;

    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString("fundid=001210018888&trdpwd=111111", {});
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }
};

} // namespace

// The title took the page's whole height (the agreement below it none: not
// shown), and was laid out whole for it. It takes a third of the page at
// the most, its lines cut with "…"; the agreement shows below it.
TEST_F(LongTextAgreementTest, ALongAgreementTitleKeepsToItsShareOfThePage) {
    const gfx::Font titleFont = gfx::Font::boldSystem(22);
    int shot = 0;
    for (const std::string& title : longTexts()) {
        SCOPED_TRACE(title.substr(0, 20));
        auto page = ui::View::create<EContractPromiseSignView>(gfx::Rect{0, 46, 320, 434});
        phone.window->addSubview(page);
        page->prepareSomething();
        gfx::resetTextLayoutStats();
        ASSERT_TRUE(net.reply("EContractRequestPromiseSignQuery",
                              {tradetest::recordSet({"type", "title:utf16", "content:utf16", "webaddr"},
                                                    {{"T", title, "本人已阅读并同意本约定书。", ""}})}));
        phone.window->layoutTree();
        phone.driver->renderer().render();
        auto* label = dynamic_cast<ui::Label*>(page->viewWithTag(EContractPromiseSignView::kTitleTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), title);
        EXPECT_LE(label->frame().height(), 434.0 / 3);
        ASSERT_NE(page->textView(), nullptr);
        EXPECT_GE(page->textView()->frame().minY(), label->frame().maxY());
        EXPECT_GT(page->textView()->frame().height(), 434.0 / 2) << "the agreement keeps the rest";
        const int lines = int(std::ceil(434.0 / 3 / titleFont.lineHeight()));
        EXPECT_LE(gfx::textLayoutStats().mostBytes, gfx::mostShownBytes(titleFont, label->bounds().width(), lines));
        EXPECT_GE(gfx::textLayoutStats().cutsMarked, 1u) << "the title cut ends in …";
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-econtract-shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(phone.driver->renderPng((dir / ("agreement-long-title-" + std::to_string(shot++) + ".png")).string()));
        page->removeFromSuperview();
    }
}

// A survey's question or option of 200 KB made its row 22 points taller for
// every 17 characters (hundreds of thousands of points: its ten lines
// centred far out of sight). A row is as tall as the ten lines its label
// shows, and the label ends them in "…".
TEST_F(LongTextAgreementTest, ALongSurveyQuestionsRowIsAsTallAsItsLabelsLines) {
    auto table = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 320, 480});
    phone.window->addSubview(table);
    RiskQuestionList list(*table);
    int shot = 0;
    for (const std::string& text : longTexts()) {
        SCOPED_TRACE(text.substr(0, 20));
        list.load({tradetest::recordSet({"SURVEY_SN", "SURVEY_COL", "SURVEY_COL_TEXT:utf16", "SURVEY_CELL", "SURVEY_CELL_TEXT:utf16"},
                                        {{"1", "c1", text, "A", text}, {"1", "c1", text, "B", "否"}})});
        table->reloadData();
        for (int row : {0, 1}) {
            const double height = *list.heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
            EXPECT_EQ(height, 30 + 22 * 9 + 2) << row;
        }
        gfx::resetTextLayoutStats();
        phone.window->layoutTree();
        phone.driver->renderer().renderAll();
        EXPECT_GE(gfx::textLayoutStats().cutsMarked, 2u) << "the question and its option cut with …";
        EXPECT_LE(gfx::textLayoutStats().mostBytes, gfx::mostShownBytes(gfx::Font::system(17), 288, 10));
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-econtract-shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(phone.driver->renderPng((dir / ("survey-long-" + std::to_string(shot++) + ".png")).string()));
    }
}

// The stock diagnosis over the stock page, against the demo server: the
// scores and one chart per section, the option picker, menus with fewer
// sections or options, stepping stocks, and replies of every kind.
#include "support/ClientWait.h"
#include "detail/DetailTestSupport.h"

#include <cmath>
#include <filesystem>

#include <zlib.h>

#include "firmsim/stockpages/StockPageData.h"
#include "gfx/PngToDraw.h"
#include "gfx/Surface.h"
#include "market/detail/kpDetailPages.h"
#include "market/kpCheckboxButton.h"
#include "market/kpDetailSubPages.h"
#include "market/kpStockDiagnosisController.h"
#include "platform/gfx/PngSamples.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELStockZhenduanDeFen.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace markettest {
namespace {

class DiagnosisTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        InstallDetailSubPages();
        kpStockDiagnosisController::imageSlots() = {};
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        kpDetailPages::shared() = {};
        kpStockDiagnosisController::imageSlots() = {};
    }
    kpStockDiagnosisController* diagnosis() {
        return dynamic_cast<kpStockDiagnosisController*>(page->diagnosisOverlay());
    }
    std::vector<firmsim::RequestLog::Entry> scoreRequests() { return server.log().entriesFor("504", "82"); }
    std::vector<firmsim::RequestLog::Entry> detailRequests() { return server.log().entriesFor("504", "83"); }
    std::vector<std::string> detailSections(std::size_t from = 0) {
        std::vector<std::string> out;
        const auto all = detailRequests();
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].envelope.value("lmdm").value_or(""));
        return out;
    }
    bool allImages() {
        for (const auto& slot : kpStockDiagnosisController::imageSlots())
            if (!slot) return false;
        return true;
    }
    // Opens the overlay on the first of the three stocks and waits for
    // `details` chart replies.
    void openDiagnosis(std::size_t details = 3) {
        open(threeRows(), 0);
        page->pushGGZDViewController();
        ASSERT_NE(diagnosis(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !diagnosis()->infoArray().empty(); }));
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return detailRequests().size() >= details; }));
        phone->window->layoutTree();
    }
    kpCheckboxButton* headerControl(int section) {
        auto* header = diagnosis()->TableView()->headerViewForSection(section);
        return header ? dynamic_cast<kpCheckboxButton*>(header->viewWithTag(200 + section)) : nullptr;
    }
    std::string headerText(int section) {
        auto* header = diagnosis()->TableView()->headerViewForSection(section);
        if (!header) return "";
        for (auto& sub : header->subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get())) return label->text();
        return "";
    }
    // What a section's chart area shows: whether its picture, and the words
    // in its place.
    std::pair<bool, std::string> chartArea(int section) {
        phone->window->layoutTree();
        auto* cell = diagnosis()->TableView()->cellForRowAtIndexPath({section, 0});
        auto* image = cell ? dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(kpStockDiagnosisController::kImageTag)) : nullptr;
        auto* words = cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kpStockDiagnosisController::kChartWordsTag)) : nullptr;
        return std::pair{image && image->image() != nullptr, words ? words->text() : std::string("<no cell>")};
    }
    std::string alertMessage() {
        const auto modals = phone->driver->modals();
        return modals.empty() ? "" : modals.back().message;
    }
};

TEST_F(DiagnosisTest, OpeningAsksForTheScoresThenOneChartPerSection) {
    openDiagnosis();
    ASSERT_EQ(scoreRequests().size(), 1u);
    EXPECT_EQ(scoreRequests()[0].envelope.value("stockcode").value_or(""), "600100");
    EXPECT_EQ(detailSections(), (std::vector<std::string>{"ylnl", "qsyp", "jgpj"}));
    auto* d = diagnosis();
    EXPECT_EQ(d->NameLabel()->text(), "华辰科技(600100)");
    EXPECT_EQ(d->ScoreLabel()->text(), d->infoArray().front().text("z") + "分");
    ASSERT_EQ(d->TableView()->numberOfSections(), 3);
    EXPECT_EQ(headerText(1), "技术面:" + d->infoArray().front().text("js") + "分");
    ASSERT_NE(headerControl(0), nullptr);
    EXPECT_EQ(headerControl(0)->nameStr(), "盈利能力");
    EXPECT_EQ(headerControl(2)->nameStr(), "机构评级");
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    EXPECT_FALSE(d->isWaiting());
    EXPECT_EQ(d->netscode(), "600100");
}

// The section titles used to be white on the light grey header.
TEST_F(DiagnosisTest, SectionTitlesStandOutFromTheirHeader) {
    openDiagnosis();
    ASSERT_EQ(diagnosis()->TableView()->numberOfSections(), 3);
    auto* header = diagnosis()->TableView()->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    ui::Label* title = nullptr;
    for (auto& sub : header->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get())) title = label;
    ASSERT_NE(title, nullptr);
    phone->window->layoutTree();
    ui::Renderer renderer(*phone->window);
    renderer.renderAll();
    // The header's own colour, right of the title's text.
    const gfx::Point spot = header->convertPointTo({title->frame().maxX() - 3, 15}, nullptr);
    const gfx::Color ground = renderer.surface().pixelAt(spot);
    const gfx::Color ink = title->textColor();
    auto luminance = [](gfx::Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    EXPECT_GT(std::abs(luminance(ink) - luminance(ground)), 0.4);
}

TEST_F(DiagnosisTest, ThePickerChoosesAnOptionAndKeepsTheChoice) {
    openDiagnosis();
    auto* d = diagnosis();
    const std::size_t before = detailRequests().size();
    phone->driver->tap(headerControl(0));
    ASSERT_NE(d->picker(), nullptr);
    ASSERT_TRUE(d->actionSheet()->isModalShown());
    ASSERT_EQ(d->picker()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(d->picker()->titleForRow(2, 0), "估值水平");
    d->didSelectRow(*d->picker(), 2, 0);
    d->datePickerDoneClick();
    EXPECT_FALSE(d->actionSheet());
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return detailRequests().size() == before + 1; }));
    EXPECT_EQ(detailSections(before), std::vector<std::string>{"gzsp"});
    phone->window->layoutTree();
    EXPECT_EQ(headerControl(0)->nameStr(), "估值水平");

    // Reopened, the wheel shows the choice; Done alone asks for it again.
    d->showPicker(200);
    EXPECT_EQ(d->picker()->selectedRowInComponent(0), 2);
    d->datePickerDoneClick();
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return detailRequests().size() == before + 2; }));
    EXPECT_EQ(detailSections(before + 1), std::vector<std::string>{"gzsp"});

    // The third section has one option: one row, whatever is asked of it.
    d->showPicker(202);
    EXPECT_EQ(d->picker()->numberOfRowsInComponent(0), 1);
    d->didSelectRow(*d->picker(), 2, 0);
    EXPECT_EQ(d->chosenOption(2), 0);
    d->datePickerDoneClick();
}

// The chart of an option left for another used to land in its section, and
// a diagnosis that never came left the overlay's wait for good.
TEST_F(DiagnosisTest, ALateChartOfAnOptionLeftIsDroppedAndALostDiagnosisSaysSo) {
    openDiagnosis();
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    auto* d = diagnosis();
    auto gate = holdNextReply("504", "83");
    auto choose = [&](int option) {
        d->showPicker(200);
        d->didSelectRow(*d->picker(), option, 0);
        d->datePickerDoneClick();
    };
    const std::size_t before = detailRequests().size();
    choose(1); // held
    ASSERT_TRUE(waitFor([&] { return detailRequests().size() == before + 1; }));
    choose(2);
    ASSERT_TRUE(waitFor([&] { return detailRequests().size() == before + 2 && manager.requestQueue().size() == 1; }));
    const auto chosen = kpStockDiagnosisController::imageSlots()[0];
    gate->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(kpStockDiagnosisController::imageSlots()[0], chosen);

    server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "504", "82", -1, false});
    const std::size_t asked = scoreRequests().size();
    page->stepStock(1);
    ASSERT_TRUE(waitFor([&] { return scoreRequests().size() > asked; }));
    page->cancelRefresh();
    EXPECT_TRUE(d->isWaiting());
    phone->advance(ZELManager::kGiveUpSeconds);
    ASSERT_TRUE(waitFor([&] { return !d->isWaiting(); }));
    EXPECT_EQ(d->waitingSign().words(), ZELManager::kGivenUpText);
}

// A chart was kept for its stock alone: after another option was chosen, the
// chart of the option before stood under the new option's name while the new
// one's chart was awaited, and for good when it could not be had.
TEST_F(DiagnosisTest, AnotherOptionShowsNoChartOfTheOptionBefore) {
    openDiagnosis();
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    auto* d = diagnosis();
    struct Case {
        const char* name;
        firmsim::FaultMode mode;               // the new chart's answer, held until checked
        int option;
        std::string header;                    // the option's name in the section's header
        std::pair<bool, std::string> answered; // the chart area once answered
    };
    const Case cases[] = {
        {"held", firmsim::FaultMode::Delay, 1, "成长能力", {true, ""}},
        {"failing", firmsim::FaultMode::Failure, 2, "估值水平", {false, "后台异常(7)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(d->showsChart(0));
        // Every try of the new chart is held (a failed read is asked again).
        firmsim::Fault hold(c.mode);
        hold.gate = std::make_shared<firmsim::Gate>();
        server.faults().add(firmsim::FaultPlan::Entry{hold, "504", "83", -1, false});
        const std::size_t before = detailRequests().size();
        d->showPicker(200);
        d->didSelectRow(*d->picker(), c.option, 0);
        d->datePickerDoneClick();
        ASSERT_TRUE(waitFor([&] { return detailRequests().size() == before + 1; }));
        phone->window->layoutTree();
        EXPECT_EQ(headerControl(0)->nameStr(), c.header);
        EXPECT_FALSE(d->showsChart(0));
        EXPECT_EQ(chartArea(0), std::pair(false, std::string(kpStockDiagnosisController::kChartLoadingText)));
        hold.gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        server.faults().clear();
        EXPECT_EQ(chartArea(0), c.answered);
        // The other sections keep their charts.
        EXPECT_TRUE(d->showsChart(1) && d->showsChart(2));
    }
}

TEST_F(DiagnosisTest, MenusWithFewerSectionsOrOptions) {
    struct Case {
        std::size_t sections, jbm, jsm, jg;
        int shown;
        std::vector<std::string> asked;
    } cases[] = {
        {3, 1, 1, 1, 3, {"ylnl", "qsyp", "jgpj"}},
        {3, 2, 0, 1, 3, {"ylnl", "jgpj"}},
        {2, 2, 2, 1, 2, {"ylnl", "qsyp"}},
        {0, 2, 2, 1, 0, {}},
    };
    const auto main = ZdMainTitles, jbm = ZdJbmTitles, jsm = ZdJsmTitles, jg = ZdJgTitles;
    auto cut = [](const std::optional<ZELInfoList>& list, std::size_t n) {
        ZELInfoList out(list->begin(), list->begin() + std::ptrdiff_t(std::min(n, list->size())));
        return out;
    };
    open(threeRows(), 0);
    for (const auto& c : cases) {
        ZdMainTitles = cut(main, c.sections);
        ZdJbmTitles = cut(jbm, c.jbm);
        ZdJsmTitles = cut(jsm, c.jsm);
        ZdJgTitles = cut(jg, c.jg);
        const std::size_t before = detailRequests().size();
        page->pushGGZDViewController();
        ASSERT_NE(diagnosis(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !diagnosis()->infoArray().empty(); }));
        // Every chart asked for is answered before the next case opens, so
        // none of its requests lands in the next case's count.
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return detailRequests().size() >= before + c.asked.size(); }));
        phone->window->layoutTree();
        EXPECT_EQ(diagnosis()->TableView()->numberOfSections(), c.shown) << c.sections;
        EXPECT_EQ(detailSections(before), c.asked) << c.sections << c.jbm << c.jsm << c.jg;
        if (c.shown > 1 && c.jsm == 0) {
            EXPECT_EQ(headerControl(1)->nameStr(), "");
            diagnosis()->showPicker(201);
            EXPECT_EQ(diagnosis()->picker()->numberOfRowsInComponent(0), 0);
            diagnosis()->datePickerDoneClick();
        }
        page->pushGGZDViewController();
        ASSERT_EQ(diagnosis(), nullptr);
    }
    ZdMainTitles = main, ZdJbmTitles = jbm, ZdJsmTitles = jsm, ZdJgTitles = jg;
}

// The chart pictures are kept for the process, and they used to show for
// whichever stock was open: the previous stock's three charts stood under
// the next stock's name and scores until its own came, and for good when
// they did not. A stock's chart areas say that its charts come, show them
// when they do, and say why when they cannot be had. An option picked
// after a stock whose charts could not be had used to ask for the chart of
// the stock before, which then stood under this one's name.
TEST_F(DiagnosisTest, SteppingToAnotherStock) {
    openDiagnosis();
    auto* d = diagnosis();
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    phone->driver->tap(headerControl(0));
    d->didSelectRow(*d->picker(), 1, 0);
    d->datePickerDoneClick();
    ASSERT_TRUE(testsupport::waitForIdle());
    page->cancelRefresh();
    const std::string firstWords = headerText(0);
    auto shot = [&](const char* name) {
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(phone->driver->renderPng((dir / name).string(), &error)) << error;
    };
    for (int s = 0; s < 3; ++s)
        ASSERT_TRUE(d->showsChart(s)) << s;
    EXPECT_EQ(chartArea(0), std::pair(true, std::string()));

    struct Case {
        const char* name;
        firmsim::Fault fault; // for the next stock's charts
        std::string words;    // in each chart area once its answer is in
        const char* shot;
    };
    firmsim::Fault held(firmsim::FaultMode::Delay);
    held.gate = std::make_shared<firmsim::Gate>();
    const Case cases[] = {{"held", held, "", "diagnosis-step-waiting.png"},
                          {"failing", firmsim::Fault(firmsim::FaultMode::Failure), "后台异常(7)", "diagnosis-step-failed.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool holding = c.fault.mode == firmsim::FaultMode::Delay;
        server.faults().add(firmsim::FaultPlan::Entry{c.fault, "504", "83", holding ? 3 : -1, false});
        const std::string before = d->StockCode();
        const std::size_t asked = detailRequests().size();
        page->navBtnTouchDown(page->bottomButton(kpShowGoodsController::kNextTag));
        EXPECT_TRUE(d->infoArray().empty()) << "the page empties at once";
        EXPECT_EQ(d->ScoreLabel()->text(), "");
        EXPECT_EQ(d->TableView()->numberOfSections(), 0);
        ASSERT_TRUE(waitFor([&] { return !d->infoArray().empty(); }));
        ASSERT_NE(d->StockCode(), before);
        if (before == "600100") {
            EXPECT_EQ(d->StockCode(), "002111");
            EXPECT_EQ(d->NameLabel()->text(), "北岳能源(002111)");
        }
        ASSERT_TRUE(waitFor([&] { return detailRequests().size() >= asked + 3; }));
        page->cancelRefresh();
        EXPECT_EQ(d->chosenOption(0), 0);
        phone->window->layoutTree();
        EXPECT_EQ(headerControl(0)->nameStr(), "盈利能力");
        EXPECT_NE(headerText(0), firstWords);
        // Until this stock's charts come: no chart of the stock before.
        for (int s = 0; s < 3; ++s) {
            EXPECT_FALSE(d->showsChart(s)) << s;
            if (holding) {
                EXPECT_EQ(d->chartWords(s), kpStockDiagnosisController::kChartLoadingText) << s;
            }
        }
        if (holding) {
            EXPECT_EQ(chartArea(0), std::pair(false, std::string(kpStockDiagnosisController::kChartLoadingText)));
            shot(c.shot);
            c.fault.gate->open();
        }
        ASSERT_TRUE(testsupport::waitForIdle());
        if (holding) {
            for (int s = 0; s < 3; ++s)
                EXPECT_TRUE(d->showsChart(s)) << s;
            EXPECT_EQ(chartArea(0), std::pair(true, std::string()));
        } else {
            for (int s = 0; s < 3; ++s) {
                EXPECT_FALSE(d->showsChart(s)) << s;
                EXPECT_EQ(d->chartWords(s), c.words) << s;
            }
            EXPECT_EQ(chartArea(0), std::pair(false, c.words));
            shot(c.shot);
        }
        // An option picked now asks for this stock's chart, whether or not
        // its first charts came.
        const std::size_t picked = detailRequests().size();
        d->showPicker(200);
        d->didSelectRow(*d->picker(), 1, 0);
        d->datePickerDoneClick();
        ASSERT_TRUE(testsupport::waitForAnswer([&] { return detailRequests().size() > picked; }));
        EXPECT_EQ(detailRequests()[picked].envelope.value("stockcode").value_or(""), d->StockCode());
        server.faults().clear();
    }

    // The same code in another market sends nothing and shows no wait.
    const std::size_t sent = scoreRequests().size();
    d->setStock(stockSelf::stockSelfWithCode(d->StockCode(), 9, 0, "别处同码"));
    d->sendPackage();
    EXPECT_FALSE(d->isWaiting());
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(scoreRequests().size(), sent);
}

TEST_F(DiagnosisTest, RepliesOfEveryKind) {
    openDiagnosis();
    auto* d = diagnosis();
    kpStockDiagnosisController::imageSlots() = {};
    const std::vector<std::uint8_t> picture = firmsim::stockpages::diagnosisChartPng(1, 8, 8);
    // The link of the first section's first option.
    const std::string first = kpStockDiagnosisController::optionsOf(0)->front().text("link");
    auto detail = [&](std::vector<std::pair<std::string, bool>> rows) {
        auto request = ZELRequest_StockZhenduanDetailed::requestWithObserver(d, "600100", first);
        auto answer = ZELResponse_StockZhenduanDetailed::make();
        for (auto& [type, withPicture] : rows) {
            ZELInfoDictionary row;
            row.set("scode", "600100");
            row.set("itype", type);
            if (withPicture) row.setBytes("imgdata", picture);
            answer->infolistArray.push_back(row);
        }
        request->response = answer;
        d->responds(*request);
    };
    // A picture lands in the slot its kind names, whichever request it answers.
    detail({{"2", true}, {"5", true}, {"-1", true}, {"1", false}});
    EXPECT_FALSE(kpStockDiagnosisController::imageSlots()[0]);
    EXPECT_FALSE(kpStockDiagnosisController::imageSlots()[1]);
    EXPECT_TRUE(kpStockDiagnosisController::imageSlots()[2]);
    EXPECT_TRUE(d->showsChart(2));

    // The first section asked again, and answered without its picture: it
    // says none came, until a picture for it comes with another answer.
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    auto gate = holdNextReply("504", "83");
    d->showPicker(200);
    d->datePickerDoneClick();
    EXPECT_EQ(d->chartWords(0), kpStockDiagnosisController::kChartLoadingText);
    detail({{"1", false}});
    EXPECT_FALSE(d->showsChart(0));
    EXPECT_EQ(d->chartWords(0), kpStockDiagnosisController::kNoChartText);
    gate->open();
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_TRUE(d->showsChart(0));
    EXPECT_EQ(d->chartWords(0), "");

    // A failure changes nothing; no rows say so and leave the page empty.
    auto scores = [&](std::shared_ptr<ZELBaseResponse> answer) {
        auto request = ZELRequest_StockZhenduan::requestWithObserver(d, "600100");
        request->response = std::move(answer);
        d->responds(*request);
    };
    scores(ZELBaseResponse::failure("服务忙"));
    EXPECT_FALSE(d->infoArray().empty());
    EXPECT_EQ(alertMessage(), "");
    EXPECT_EQ(d->waitingSign().words(), "服务忙");
    d->clean();
    scores(ZELResponse_StockZhenduan::make());
    EXPECT_EQ(alertMessage(), kpStockDiagnosisController::kNoDataMessage);
    EXPECT_EQ(d->TableView()->numberOfSections(), 0);
    EXPECT_EQ(d->ScoreLabel()->text(), "");
    phone->driver->tapModalButton("关闭");

    // Scores for a stock no longer shown (asked while it was) are dropped.
    auto old = ZELRequest_StockZhenduan::requestWithObserver(d, "600114");
    old->subject = "600114";
    auto rows = ZELResponse_StockZhenduan::make();
    rows->infolistArray.push_back(ZELStockZhenduanDeFen{}.toDictionary());
    old->response = rows;
    d->responds(*old);
    EXPECT_TRUE(d->infoArray().empty());
}

// A grey PNG of side x side one-bit pixels, all alike: the largest picture a
// reply may carry, in a few kilobytes.
std::vector<std::uint8_t> largestGreyPng(std::uint32_t side) {
    const std::size_t rowBytes = 1 + (side + 7) / 8;
    std::vector<std::uint8_t> raw(rowBytes * side, 0x5a);
    for (std::size_t y = 0; y < side; ++y)
        raw[y * rowBytes] = 0;
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        put32(png, std::uint32_t(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(png, std::uint32_t(crc32(0L, png.data() + start, uInt(png.size() - start))));
    };
    std::vector<std::uint8_t> header;
    put32(header, side);
    put32(header, side);
    header.insert(header.end(), {1, 0, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

// Each chart picture was decoded whole, every time its row was drawn: three
// of the largest side took more than a gigabyte. A picture is decoded once,
// at about the pixels of its area; the firm's ordinary charts, smaller than
// twice the area, still decode whole.
TEST_F(DiagnosisTest, ALargePictureIsHeldAtTheSizeOfItsArea) {
    openDiagnosis();
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    auto* d = diagnosis();
    auto shownImage = [&](int section) -> std::shared_ptr<const gfx::Image> {
        phone->window->layoutTree();
        auto* cell = d->TableView()->cellForRowAtIndexPath({section, 0});
        auto* view = cell ? dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(kpStockDiagnosisController::kImageTag)) : nullptr;
        return view ? view->image() : nullptr;
    };
    const auto ordinary = shownImage(0);
    ASSERT_TRUE(ordinary);
    EXPECT_EQ(std::pair(ordinary->pixelWidth(), ordinary->pixelHeight()), std::pair(160, 120));

    const std::vector<std::uint8_t> picture = largestGreyPng(8192);
    auto answer = ZELResponse_StockZhenduanDetailed::make();
    for (const char* type : {"0", "1", "2"}) {
        ZELInfoDictionary row;
        row.set("scode", "600100");
        row.set("itype", type);
        row.setBytes("imgdata", picture);
        answer->infolistArray.push_back(row);
    }
    auto request = ZELRequest_StockZhenduanDetailed::requestWithObserver(
        d, "600100", kpStockDiagnosisController::optionsOf(0)->front().text("link"));
    request->response = answer;
    d->responds(*request);
    // Decoded over the next turns.
    ASSERT_TRUE(waitFor([&] { return shownImage(0) && shownImage(1); }));
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "diagnosis-largest.png").string(), &error)) << error;
    const double scale = ui::Screen::mainScreen().scale();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const auto image = shownImage(s);
        ASSERT_TRUE(image);
        auto* view = image ? d->TableView()->cellForRowAtIndexPath({s, 0})->contentView().viewWithTag(kpStockDiagnosisController::kImageTag) : nullptr;
        // Fewer than twice the area's pixels each way, the picture's
        // pixels within a small multiple of its bytes.
        EXPECT_LT(image->pixelWidth(), 2 * view->bounds().width() * scale);
        EXPECT_LT(image->pixelHeight(), 2 * view->bounds().height() * scale);
        EXPECT_LT(4.0 * image->pixelWidth() * image->pixelHeight(), 64.0 * double(picture.size()));
        // The same picture when the table is drawn again.
        d->TableView()->reloadData();
        EXPECT_EQ(shownImage(s), image);
    }
}

// Three charts of 16-bit colour and alpha, interlaced, were each decoded in
// the turn that drew its area, one after the other: three of the largest
// side held the main loop for seconds. A chart is decoded a piece each turn;
// until it is made its area says that it comes, then it shows the picture
// as decoded in one go, each in its own section. A page closed halfway
// drops the decodes under way.
TEST_F(DiagnosisTest, LargePicturesAreDecodedOverManyTurns) {
    openDiagnosis();
    ASSERT_TRUE(waitFor([&] { return allImages(); }));
    page->cancelRefresh();
    ASSERT_TRUE(testsupport::waitForIdle());
    // Each of one colour of its own, and of a few pieces' rows.
    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::uint32_t fill : {0x20u, 0x90u, 0xe0u})
        pictures.push_back(
            gfxtest::encode({1280, 1600, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, true, fill}));
    auto hand = [&] {
        auto answer = ZELResponse_StockZhenduanDetailed::make();
        for (int type = 0; type < 3; ++type) {
            ZELInfoDictionary row;
            row.set("scode", "600100");
            row.set("itype", std::to_string(type));
            row.setBytes("imgdata", pictures[std::size_t(type)]);
            answer->infolistArray.push_back(row);
        }
        auto request = ZELRequest_StockZhenduanDetailed::requestWithObserver(
            diagnosis(), "600100", kpStockDiagnosisController::optionsOf(0)->front().text("link"));
        request->response = answer;
        diagnosis()->responds(*request);
    };
    auto imageView = [&](int section) {
        auto* cell = diagnosis()->TableView()->cellForRowAtIndexPath({section, 0});
        return cell ? dynamic_cast<ui::ImageView*>(
                          cell->contentView().viewWithTag(kpStockDiagnosisController::kImageTag))
                    : nullptr;
    };
    hand();
    // The two sections wholly in view (the third shows in part).
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(chartArea(s), std::pair(false, std::string(kpStockDiagnosisController::kChartLoadingText)))
            << s;
    ASSERT_TRUE(waitFor([&] { return chartArea(0).first && chartArea(1).first; }));
    const double scale = ui::Screen::mainScreen().scale();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        auto* view = imageView(s);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->image());
        const auto whole =
            gfx::decodePngToDraw(pictures[std::size_t(s)], int(std::ceil(view->bounds().width() * scale)),
                                 int(std::ceil(view->bounds().height() * scale)));
        EXPECT_EQ(view->image()->pngData(), whole->pngData());
        EXPECT_EQ(chartArea(s).second, "");
    }
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-subpages-shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((dir / "diagnosis-16-bit-interlaced.png").string(), &error))
        << error;

    // New pictures, and the page closed after their first piece: a call
    // queued behind the decodes' first pieces runs before their second.
    std::swap(pictures[0], pictures[1]);
    hand();
    EXPECT_FALSE(chartArea(0).first);
    const std::weak_ptr<ui::ViewController> closed = diagnosis()->weak_from_this();
    foundation::RunLoop::main().schedule(0, [&] { page->pushGGZDViewController(); });
    ASSERT_TRUE(waitFor([&] { return diagnosis() == nullptr; }));
    ASSERT_TRUE(testsupport::waitForIdle());
    // Gone with its decodes (a decode that ran on would call into it).
    EXPECT_TRUE(closed.expired());
}

TEST_F(DiagnosisTest, TheBackButtonClosesTheOverlay) {
    openDiagnosis();
    ui::View* overlay = diagnosis()->view();
    auto* back = phone->driver->find<ui::Button>(
        [&](ui::Button& b) { return b.currentTitle() == "返回" && b.isDescendantOfView(overlay); });
    ASSERT_NE(back, nullptr);
    phone->driver->tap(back);
    EXPECT_EQ(diagnosis(), nullptr);
    EXPECT_EQ(page->curControlType(), kpShowGoodsController::OverlayNone);
}

} // namespace
} // namespace markettest

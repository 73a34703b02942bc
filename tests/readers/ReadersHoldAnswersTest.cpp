// Every reader of record-set texts that keeps what it reads, fed one shape:
// an answer whose records' text cells all name the same long text. A reader
// that made every record's text whole held the text once a record: 300
// records naming one 256 KiB text in a 277 KB answer made the start-up
// menus hold 844 MB. Texts are made by one rule of the record sets (see
// ZELTCRSTexts and its tests in tests/kit/ZELTCRSTextsTest.cpp): each
// reader here holds the answer within the client's bound, 80 MB and 64
// times the answer, at the most while it reads, and still shows the text
// (whole, or its start marked cut). A reader written later that keeps a
// text a record joins this list.
#include "AllocationCounter.h"
#include "AnswerShapes.h"

#include "foundation/AppHome.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELTCRS.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/TradeLoginReply.h"
#include "trade/fund/SurveyAnswerString.h"
#include "trade/products/dlqWarmHint.h"
#include "trade/support/FakeTradeNetwork.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace answershapes;

constexpr std::uint32_t kRecords = 300;
constexpr std::size_t kText = 256 << 10;
constexpr std::size_t kSurveyText = 4'000'000;

// The client's bound on what an answer may make it hold.
std::size_t bound(std::size_t answer) {
    return 80'000'000 + 64 * answer;
}

struct Reader {
    const char* screen;
    const char* function; // and the function numbers it reads
    Bytes body;
    std::size_t text;                  // the bytes of the text every cell names
    std::function<void()> before;      // readies what the reader needs
    std::function<std::string()> read; // reads; answers a text it shows
    std::string file = {};             // a file the reader writes of the answer
};

std::shared_ptr<const Bytes> shared(const Bytes& body) {
    return std::make_shared<const Bytes>(body);
}

} // namespace

TEST(ReadersHoldAnswers, EveryReaderHoldsAnAnswerNamingOneTextWithinTheBound) {
    auto& defaults = foundation::UserDefaults::standard();
    const Bytes menus = answershapes::menus(kRecords, kText);
    const Bytes registration = answershapes::registration(kRecords, kText);
    const Bytes branches = answershapes::branches(kRecords, kText);
    const Bytes accounts = logonAccounts(kRecords, kText);
    const Bytes notices = logonNotices(kRecords, kText);
    const Bytes survey = answershapes::survey(kRecords, kSurveyText);
    const Bytes hints = warmHints(kRecords, kText);
    const Bytes cityList = cities(kRecords, kText);
    std::shared_ptr<dlqWarmHint> hint;
    std::unique_ptr<tradetest::FakeTradeNetwork> net;
    std::shared_ptr<CitysOfStockExchangeModel> cityModel;

    const Reader readers[] = {
        {"start-up menus", "ZELReadMenuAnswer, 100/2", menus, kText,
         [] {
             ZELMenuTree::shared().reset();
             ZELLogonState::shared().config_id = "7";
             ZELLogonState::shared().config_version = "1";
         },
         [&] {
             ZELReadMenuAnswer(menus);
             return ZELMenuTree::shared().holdsMenus()
                        ? ZELMenuTree::shared().menuArray->front()->cm_menu_name
                        : std::string();
         }},
        {"every later start, from the menu cache", "loadLogonMenuData, MenuData.plist", menus, kText,
         [] { ZELMenuTree::shared().reset(); },
         [] {
             if (!loadLogonMenuData() || !ZELMenuTree::shared().holdsMenus()) return std::string();
             return ZELMenuTree::shared().menuArray->front()->cm_menu_name;
         },
         ZELMenuCachePath()},
        {"registration",
         "ZELReadRegisterAnswer, 100/20",
         registration,
         kText,
         {},
         [&] {
             auto sets = ZELTCRS::buildMuTableTCRSWithData(shared(registration));
             auto answer = ZELReadRegisterAnswer(*sets);
             return answer->smsnum && answer->smsnum->size() == kRecords ? answer->smsnum->back()
                                                                         : std::string();
         }},
        {"trade log-on page's branch list", "BusinessDepartmentInfo::readBranchListReply, 501/44", branches,
         kText, [&] { defaults.setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "9"); },
         [&] {
             auto& info = BusinessDepartmentInfo::sharedInstance();
             info.readBranchListReply(ZELTCRS::splitBody(shared(branches)));
             if (info.getArray().size() != kRecords) return std::string();
             return info.getArray().back().areaName;
         },
         foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName)},
        {"trade log-on accounts",
         "TradeLoginReply::read, 500/500",
         accounts,
         kText,
         {},
         [&] {
             const auto reply =
                 TradeLoginReply::read(*ZELTCRS::buildMuTableTCRSWithData(shared(accounts)), false, "net");
             return reply.accounts.size() == kRecords ? reply.accounts.back().custid : std::string();
         }},
        {"trade log-on notices",
         "TradeLoginReply::read, 500/500",
         notices,
         kText,
         {},
         [&] {
             const auto reply =
                 TradeLoginReply::read(*ZELTCRS::buildMuTableTCRSWithData(shared(notices)), false, "net");
             return reply.notices && reply.notices->size() == kRecords ? reply.notices->back().content
                                                                       : std::string();
         }},
        {"risk survey",
         "SurveyAnswerString::groupQuestions (RiskQuestionList), 500/160",
         survey,
         kSurveyText,
         {},
         [&] {
             auto sets = ZELTCRS::buildMuTableTCRSWithData(shared(survey));
             const auto questions = SurveyAnswerString::groupQuestions(*sets->front());
             return questions.empty() ? std::string() : questions.back().options.back().cellText;
         }},
        {"澄利通 温馨提示", "dlqWarmHint, 500/169", hints, kText,
         [&] {
             net = std::make_unique<tradetest::FakeTradeNetwork>();
             hint = ui::View::create<dlqWarmHint>(gfx::Rect{0, 0, 320, 400});
             hint->prepareSomething();
         },
         [&] {
             if (!net->reply(dlqWarmHint::kKey, *ZELTCRS::buildMuTableTCRSWithData(shared(hints))))
                 return std::string();
             hint->layoutIfNeeded();
             const std::string shown = hint->textView().text();
             return shown.substr(0, shown.find('\n'));
         }},
        {"branch locator's city list", "CitysOfStockExchangeModel, 400/1", cityList, kText,
         [&] { cityModel = BaseModel::model<CitysOfStockExchangeModel>(); },
         [&] {
             cityModel->respondWithRecordSet(ZELTCRS::splitBody(shared(cityList)),
                                             CitysOfStockExchangeModel::kRequestKey);
             const auto& list = cityModel->cityArray();
             return list.size() == kRecords ? list.back().province : std::string();
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(std::string(reader.screen) + " (" + reader.function + ")");
        if (reader.before) reader.before();
        const std::size_t before = benchsupport::bytesInUse();
        benchsupport::resetPeakBytes();
        const std::string shown = reader.read();
        const std::size_t peak = benchsupport::peakBytes() - before;
        const std::size_t held = benchsupport::bytesInUse() - std::min(before, benchsupport::bytesInUse());
        EXPECT_TRUE(showsTheText(shown, text(reader.text))) << "shows " << shown.size() << " bytes";
        std::error_code absent;
        if (!reader.file.empty() && std::filesystem::exists(reader.file, absent))
            EXPECT_LE(std::filesystem::file_size(reader.file), reader.body.size())
                << "what it writes of the answer";
        EXPECT_LE(peak, bound(reader.body.size()))
            << peak / reader.body.size() << " times the answer at the most, " << held / reader.body.size()
            << " times held after";
    }
}

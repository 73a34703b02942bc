// The survey rules every survey page shares: grouping option records into
// questions, and the answer text.
#include <gtest/gtest.h>

#include "trade/fund/SurveyAnswerString.h"
#include "trade/support/RecordSetBuilder.h"

// Checks the two steps between a questionnaire's records and its answer text, with no page or
// counter involved. groupQuestions() joins option records by SURVEY_COL, and text() pairs each
// question with the selection at the same position.
TEST(SurveyAnswerStringTest, OptionsGatherUnderTheirQuestionInFirstSeenOrder) {
    // The records of 7 and 3 come interleaved and their repeats carry other texts, so grouping
    // must go by code: 7 stays first and keeps its first text.
    auto set = tradetest::recordSet({"SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"},
                                    {{"7", "年龄？", "A", "30岁以下"},
                                     {"3", "经验？", "A", "无"},
                                     {"7", "年龄(重复)", "B", "30岁以上"},
                                     {"3", "", "B", "五年以上"}});
    const auto questions = SurveyAnswerString::groupQuestions(*set);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].col, "7");
    EXPECT_EQ(questions[0].colText, "年龄？");
    ASSERT_EQ(questions[0].options.size(), 2u);
    EXPECT_EQ(questions[0].options[1].cell, "B");
    EXPECT_EQ(questions[1].options[1].cellText, "五年以上");
}

TEST(SurveyAnswerStringTest, AnswerTextMarksFirstMiddleAndLast) {
    std::vector<SurveyQuestion> three = {{"1", "", {{"A", ""}}}, {"2", "", {{"A", ""}, {"B", ""}}},
                                         {"3", "", {{"A", ""}, {"B", ""}, {"C", ""}}}};
    struct Case {
        std::vector<SurveyQuestion> questions;
        std::vector<int> selections;
        const char* text;
    };
    // A lone question gets mark 0, not 2: being first outranks being last. Selections count from
    // 0, so -1 and 5 both lie outside the options.
    const Case cases[] = {
        {three, {0, 1, 2}, "0,F, ,1,A,0,|0,F, ,2,B,1,|0,F, ,3,C,2,|"},
        {{three[0]}, {0}, "0,F, ,1,A,0,|"},
        {{three[0], three[1]}, {-1, 5}, "0,F, ,1,1,0,|0,F, ,2,1,2,|"}, // no option chosen reads "1"
        {{}, {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SurveyAnswerString::text("F", c.questions, c.selections), c.text);
}

#pragma once

#include <string>
#include <vector>

class ZELTCRS;

// One question of a risk survey with its options, in reply order.
struct SurveyQuestion {
    struct Option {
        std::string cell;     // SURVEY_CELL: the identifier sent as the answer
        std::string cellText; // SURVEY_CELL_TEXT
    };
    std::string col;     // SURVEY_COL
    std::string colText; // SURVEY_COL_TEXT (of the question's first record)
    std::vector<Option> options;
};

// The survey pages' shared rules: grouping the counter's question records
// (one record per option) into questions, and the answer text that carries
// the chosen options back ("ans" of 500/161):
//
//   0,F, ,1,A,0,|0,F, ,2,B,1,|0,F, ,3,C,2,|
//
// one segment per question: "0", the fund account, a space, the question,
// the chosen option ("1" when none is chosen) and the position flag (0 the
// first, 2 the last of two or more, 1 the others).
class SurveyAnswerString {
public:
    // Every record of the set (its cursor moves): a record whose SURVEY_COL
    // is known adds its option to that question, else opens a new question
    // at the end. Records of one question need not be adjacent.
    static std::vector<SurveyQuestion> groupQuestions(ZELTCRS& set);
    // selections: per question the chosen option's index (-1 unanswered).
    static std::string text(const std::string& fundid, const std::vector<SurveyQuestion>& questions,
                            const std::vector<int>& selections);
};

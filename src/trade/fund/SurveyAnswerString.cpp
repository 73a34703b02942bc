/*
 * Turns the flat survey records into questions with options, and the chosen options back into one
 * answer string. Both directions rely on question order: selections[i] and the position flag
 * belong to questions[i].
 */
#include "trade/fund/SurveyAnswerString.h"

#include <unordered_map>

#include "kit/ZELTCRS.h"

std::vector<SurveyQuestion> SurveyAnswerString::groupQuestions(ZELTCRS& set) {
    std::vector<SurveyQuestion> questions;
    if (!set.fetchFirstWithCells()) return questions;
    // Each question by its SURVEY_COL: a survey may hold many.
    std::unordered_map<std::string, std::size_t> byCol;
    do {
        std::string col = set.toStringWithFieldName("SURVEY_COL");
        SurveyQuestion::Option option{set.toStringWithFieldName("SURVEY_CELL"),
                                      set.toStringWithFieldName("SURVEY_CELL_TEXT")};
        // The map stores positions, not pointers, because questions may reallocate as it grows.
        // The key is copied from col, which is why col can still be moved into the new question
        // below.
        const auto [known, added] = byCol.try_emplace(col, questions.size());
        if (!added) {
            questions[known->second].options.push_back(std::move(option));
            continue;
        }
        questions.push_back({std::move(col), set.toStringWithFieldName("SURVEY_COL_TEXT"), {std::move(option)}});
    } while (set.fetchNext());
    return questions;
}

std::string SurveyAnswerString::text(const std::string& fundid, const std::vector<SurveyQuestion>& questions,
                                     const std::vector<int>& selections) {
    std::string text;
    const std::size_t n = questions.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int chosen = i < selections.size() ? selections[i] : -1;
        const auto& options = questions[i].options;
        const std::string cell =
            chosen >= 0 && std::size_t(chosen) < options.size() ? options[std::size_t(chosen)].cell : "1";
        // The test for the first question comes before the one for the last, so a lone question
        // gets "0"; two questions get "0" and "2".
        const char* flag = i == 0 ? "0" : (i + 1 == n ? "2" : "1");
        text += "0," + fundid + ", ," + questions[i].col + "," + cell + "," + flag + ",|";
    }
    return text;
}

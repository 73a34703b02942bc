#pragma once

// The words of the question a submit page asks before an order whose earlier
// submit has no known outcome goes again (the question itself:
// TradeModalRecorder::question()).

#include <string>

namespace tradetest {

// Its closing line: where to check the earlier order (none: "请先查询确认").
inline std::string resubmitClosing(const std::string& checkIn) {
    return checkIn.empty() ? "\n请先查询确认，以免重复提交。是否仍要再次提交？"
                           : "\n请先到\"" + checkIn + "\"中查看，以免重复提交。是否仍要再次提交？";
}

// Its opening, for an earlier submit whose outcome is unknown for the reason
// given.
inline std::string unknown(const std::string& happened) {
    return "上一笔提交的结果未知（" + happened + "）：\n";
}

// The question before any submit of an account whose earlier outcomes on
// this device cannot be read (its marks file did not open), with where to
// check (none: "请先查询确认").
inline std::string earlierUnreadable(const std::string& checkIn) {
    return "本机保存的此前提交结果无法读取，此前的提交可能已被受理。\n" +
           (checkIn.empty() ? std::string("请先查询确认") : "请先到\"" + checkIn + "\"中查看") +
           "，以免重复提交。是否继续提交？";
}

// A question about an earlier submit told as "what", naming the order by a
// part of its lines, sent at 14:xx (the demo counter's afternoon) and to be
// checked in the entry.
inline bool asksAbout(const std::string& question, const std::string& what, const std::string& line,
                      const std::string& checkIn) {
    return question.starts_with(what) && question.find(line) != std::string::npos &&
           question.find("\n提交时间:14:") != std::string::npos &&
           question.ends_with(resubmitClosing(checkIn));
}

} // namespace tradetest

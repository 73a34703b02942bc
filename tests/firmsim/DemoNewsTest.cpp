// The demo news columns' headlines.
#include <gtest/gtest.h>

#include "firmsim/news/DemoNews.h"

#include <set>

namespace {

using firmsim::news::columnHeadlines;

TEST(DemoNewsTest, HeadlinesAreDatedBackFromNowOnTheGmt8Clock) {
    const std::time_t morning = 1797040800; // 2026-12-12 10:00 on the GMT+8 clock
    const auto news = columnHeadlines(1, morning);
    ASSERT_EQ(news.size(), 30u);
    EXPECT_EQ(news[0].id, 1000);
    EXPECT_EQ(news[0].date, "2026-12-12 09:45:00.0");
    // The newest headline is 15 minutes old and each further one 3 hours older, so the fourth lies
    // 9 hours behind the first and the fifth crosses midnight into the day before.
    EXPECT_EQ(news[3].date, "2026-12-12 00:45:00.0");
    EXPECT_EQ(news[4].date, "2026-12-11 21:45:00.0");
    std::set<std::string> titles;
    for (const auto& h : news)
        titles.insert(h.title);
    EXPECT_EQ(titles.size(), news.size());
    EXPECT_EQ(columnHeadlines(3, morning).size(), 15u);
    EXPECT_EQ(columnHeadlines(5, morning).front().id, 3000);
    EXPECT_TRUE(columnHeadlines(2, morning).empty());
    // In UTC this moment is still 2026-12-31 16:30, so the offset has to carry over the year's
    // end.
    EXPECT_EQ(firmsim::news::gmt8Text(1798734600), "2027-01-01 00:30:00");
}

} // namespace

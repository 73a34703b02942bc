#pragma once

#include <cstdint>
#include <string>

// One headline of the column (or favourites list) on screen, with what its
// article page learned of it.
class KTNewsTitle {
public:
    std::string title;
    std::string briefText; // the summary, as far as its row shows it
    std::string time;      // the display text of its date
    std::string date;      // the date text from the server
    std::string nID;       // the headline's id
    bool bNew = false;
    std::int32_t index = 0; // the column it belongs to
    bool bfavorited = false;
    // The article's vote counts: 非常满意, 满意, 一般, 不满意.
    std::string very, good, normal, nogood;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Builds the key=value text of a trade request, pairs joined by "&":
//
//   TradeRequestText().functions(500, 302).session().pair("stkcode", code)
//
// A value that holds "&", "=" or "%" would change what the request says
// (it would end its pair or start another): such a value is refused, and the
// text then has no result (`text()` is nothing, `refusedField()` names the
// pair). Function numbers and the session string are written as they are.
class TradeRequestText {
public:
    // "TC_MFUNCNO=m&TC_SFUNCNO=s" (lowerCase: "tc_mfuncno=..."); the server
    // takes either.
    TradeRequestText& functions(int mfunc, int sfunc, bool lowerCase = false);
    // The trade session string (TradeDataBase's), or the given one (such as
    // getNewErStringByFundid's); nothing is added without a session.
    TradeRequestText& session();
    TradeRequestText& session(const std::optional<std::string>& erString);
    TradeRequestText& pair(std::string_view name, std::string_view value);
    TradeRequestText& pair(std::string_view name, std::int64_t value);
    // A piece the caller wrote itself ("format=png"); appended after "&".
    TradeRequestText& raw(std::string_view piece);

    bool ok() const { return !refused_; }
    const std::string& refusedField() const { return refusedField_; }
    // The text, or nothing when a value was refused.
    std::optional<std::string> text() const;

    // Whether a value may go into a request text as it is.
    static bool isSafeValue(std::string_view value);

private:
    void append(std::string_view piece);

    std::string text_;
    bool refused_ = false;
    std::string refusedField_;
};

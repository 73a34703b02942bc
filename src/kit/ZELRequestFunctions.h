#pragma once

#include <optional>
#include <span>
#include <string_view>

// What a request does at the server, as far as writing it again goes. A read
// asks and may be asked again (its resends, a rebuild after a lost line); a
// write changes something at the server (a rating, a favourite, a stored
// watch list, a registration, an order) and is written once: its sender
// learns the outcome or that it is unknown.
enum class ZELRequestKind { Read, Write };

// One function the client sends, by its function numbers as they travel
// (tc_mfuncno and tc_sfuncno).
struct ZELRequestFunction {
    const char* mfuncno;
    // "*": every sub-function of mfuncno that no row of its own names.
    const char* sfuncno;
    ZELRequestKind kind;
    // What it does (for the reader and the logs).
    const char* what;
    // Set: the row holds only for a text that carries a pair of this name
    // (one function number that two pages use for two things); the row
    // without a marker holds for the others.
    const char* marker = nullptr;
};

// The function numbers of a request text: the first tc_mfuncno and the first
// tc_sfuncno pair (names in any case, wherever they stand), as the server
// reads them; nothing when the text lacks either or either is empty.
struct ZELRequestFunctionNumbers {
    std::string_view mfuncno, sfuncno;
};
std::optional<ZELRequestFunctionNumbers> ZELRequestFunctionNumbersOfText(std::string_view requestText);

// Every function the client sends, classed.
std::span<const ZELRequestFunction> ZELRequestFunctionTable();

// The row that classes the request text's function: the first tc_mfuncno and
// the first tc_sfuncno pair (names in any case, wherever they stand), a row
// with a marker when the text carries that pair, else the function's own row,
// else its main function's "*" row. Null for a text without function numbers
// or a function no row names.
const ZELRequestFunction* ZELRequestFunctionOfText(std::string_view requestText);

// Whether some row classes the function pair (the markers aside).
bool ZELRequestFunctionIsClassed(std::string_view mfuncno, std::string_view sfuncno);

// True when the request text must be written once: a write, and any text
// whose function no row names (the safe side; a debug line names the
// function, never the text).
bool ZELRequestIsWrittenOnce(std::string_view requestText);

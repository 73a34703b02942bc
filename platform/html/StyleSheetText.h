#pragma once

#include <string>
#include <string_view>

namespace html {

// Style text (a style sheet, or a style attribute's declarations) without
// its comments, as CSS reads them: a comment runs from "/*" to the next
// "*/", or to the end of the text when nothing closes it; a "/*" inside a
// string is text. The layout engine takes comments out by a reading of its
// own, which never ends on some that are not closed ("\n/* note"), and
// which takes a "/*" in a string for a comment: it is given this text
// instead, in which nothing opens a comment. Where a "/" would meet a "*"
// (in a string, after an escaped "/", or once a comment between them is
// taken out), the "*" is written "\2a " in a string, which reads as "*",
// and " *" elsewhere.
std::string withoutComments(std::string_view css);

} // namespace html

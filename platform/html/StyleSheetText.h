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

// A style sheet as the layout engine is given it: without comments, and
// rule by rule as the engine reads it, so that nothing in it makes the
// engine read the rest of the sheet again. The engine takes a rule's
// selectors up to the first "{" and its block up to the first "}" after;
// at a "}" before the "{" it copies the rest of the sheet and goes on one
// character later (minutes and gigabytes for a sheet of many): what lies
// before such a "}" is left out, and the engine reads on after it as it
// would. An at-rule keeps its block, read the same way (the engine reads
// an @media block as a sheet of its own), and a "}" in its prelude is a
// space. What the
// engine would not read (a rule never closed) is left out too, and a "{"
// inside a block is a space: every brace left closes or opens a block.
std::string readableSheet(std::string_view css);

} // namespace html

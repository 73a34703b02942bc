#pragma once

namespace html {

// The style every page starts from: how each element shows before the
// page's own style (display kinds, margins of blocks, headings, lists,
// tables, links), after the defaults of the HTML standard's rendering
// section, sized for a phone.
const char* userAgentStyleSheet();

} // namespace html

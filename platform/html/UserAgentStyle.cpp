/*
 * Holds one constant style sheet and hands it out as text. Nothing is computed: the pointer is to
 * a string literal, which lasts as long as the program and must not be freed. The sheet relies on
 * the cascade: between selectors of equal weight the later rule wins, so the order inside the
 * literal matters, while a more specific selector wins wherever it stands. Broad rules set a
 * property for a group of tags, and narrower ones replace it for some of them.
 */
#include "html/UserAgentStyle.h"

namespace html {

// Several rules depend on others. thead and tfoot share tbody's rule first, then replace just its
// display, so vertical-align stays. A table with border="0" also matches table[border], so the
// rules that set "none" must stay after the bordered ones. A hidden input stays hidden although
// input gets inline-block further down, because its attribute condition weighs more. Margins in em
// follow the element's own font size: inside 16px text an h1 is 32px, and its top margin is 0.67 *
// 32 = 21.44px.
const char* userAgentStyleSheet() {
    // The engine shows every element inline unless told otherwise, so each
    // block kind is named here.
    return R"css(
html, address, blockquote, body, center, div, dl, dd, dt, fieldset, form, figure, figcaption,
footer, header, hgroup, main, nav, section, article, aside, legend, p, pre, h1, h2, h3, h4, h5, h6,
ul, ol, menu, dir, hr, details, summary, listing, xmp, plaintext { display: block; }
head, meta, title, link, style, script, noscript, template, base, param, option, datalist,
iframe, object, embed, audio, video, canvas, input[type="hidden"], [hidden] { display: none; }

html { position: relative; }
body { margin: 8px; line-height: normal; }

p, blockquote, dl, figure, ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

b, strong, th, dt { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
code, kbd, samp, tt, pre, listing, xmp, plaintext { font-family: monospace; }
pre, listing, xmp, plaintext { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
span, a, font, label, abbr, q { display: inline; }

a:link, a[href] { color: #0645ad; text-decoration: underline; cursor: pointer; }

img { display: inline-block; }
img[align="left"] { float: left; }
img[align="right"] { float: right; }
br { display: inline-block; }
br[clear="all"] { clear: both; }
br[clear="left"] { clear: left; }
br[clear="right"] { clear: right; }

hr { margin: 0.5em auto; border-style: inset; border-width: 1px; border-color: #c0c0c0; }

ul, menu, dir { list-style-type: disc; padding-left: 40px; }
ol { list-style-type: decimal; padding-left: 40px; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }

table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray; }
caption { display: table-caption; text-align: center; }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle; }
thead { display: table-header-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
table[border] { border-style: outset; border-width: 1px; }
table[border="0"] { border-style: none; }
table[border] td, table[border] th { border-style: inset; border-width: 1px; border-color: gray; }
table[border="0"] td, table[border="0"] th { border-style: none; }
td[nowrap], th[nowrap] { white-space: nowrap; }

input, button, select, textarea { display: inline-block; margin: 0; }
)css";
}

} // namespace html

// Web pages as a server sends them: the body read by its character set,
// parsed, laid out at two widths (the second wide enough for a table to
// spill), drawn, and asked for links, anchors and pictures.
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlDocument.h"
#include "html/PageText.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0; // pages, not downloads: keeps each run short
    const std::vector<std::uint8_t> body(data, data + size);
    const html::PageSource source = html::pageSourceFrom("text/html", body);
    if (!source.ok()) return 0;
    html::HtmlDocument doc(source.html, "http://docs.example/dir/page.html");
    for (const auto& address : doc.wantedImages())
        doc.setImage(address, nullptr);
    doc.layout(320, 480);
    gfx::Surface surface(64, 64, 1);
    gfx::Context ctx(surface);
    doc.draw(ctx, gfx::Rect{0, 0, 64, 64});
    (void)doc.linkAt(gfx::Point{10, 10});
    (void)doc.anchorBox("top");
    (void)doc.visibleText();
    (void)doc.canvasColor();
    const gfx::Size size2 = doc.layout(40, 60);
    doc.draw(ctx, gfx::Rect{0, size2.height / 2, 64, 64});
    return 0;
}

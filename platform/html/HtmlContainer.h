#pragma once

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "html/HtmlFont.h"

namespace gfx {
class Context;
}

namespace html {

class HtmlCanvas;

// What the layout engine asks of the platform: fonts and text measuring,
// the viewport, images by address, and drawing (text, backgrounds, borders,
// list markers, clips) onto a gfx context. One per document; the document
// must go before its container.
//
// Nothing here fetches: images the page names are collected by address for
// the owner to fetch and hand back. Linked style sheets and scripts are
// neither fetched nor run.
class HtmlContainer : public litehtml::document_container {
public:
    explicit HtmlContainer(std::string baseAddress);
    ~HtmlContainer();

    const std::string& baseAddress() const { return baseAddress_; }
    const std::string& title() const { return title_; }
    void setViewport(int width, int height);
    // The canvas of the draw under way (clips are set without one), or null.
    void setCanvas(HtmlCanvas* canvas) { canvas_ = canvas; }

    // Addresses of the page's images, resolved, in the order first named;
    // whether each has been settled (given a picture or given up).
    struct ImageSlot {
        gfx::ImagePtr image;
        bool settled = false;
    };
    const std::vector<std::string>& imageOrder() const { return imageOrder_; }
    const ImageSlot* imageSlot(const std::string& address) const;
    // Settles an image; true when it changes the layout (a picture arrived).
    bool setImage(const std::string& address, gfx::ImagePtr image);
    // The absolute form of an address the page names (relative to its base);
    // the text itself when it cannot be made absolute.
    std::string resolve(const char* address, const char* base = nullptr) const;

    // ---- litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override {}
    void set_cursor(const litehtml::tchar_t* cursor) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override {}
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    // Style elements of its own (see HtmlContainer.cpp); the engine's for
    // the rest.
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

    static constexpr int kDefaultFontSize = 16;
    // A larger font is made at this size: FreeType takes none of 65,536
    // pixels or more, and the failed font is never let go.
    static constexpr int kMaxFontSize = 10000;

private:
    std::string baseAddress_;
    std::string title_;
    int viewportWidth_ = 320;
    int viewportHeight_ = 480;
    std::map<litehtml::uint_ptr, std::shared_ptr<HtmlFont>> fonts_;
    std::map<std::string, ImageSlot> images_;
    std::vector<std::string> imageOrder_;
    HtmlCanvas* canvas_ = nullptr;

    gfx::ImagePtr imageFor(const std::string& src, const std::string& base) const;
};

} // namespace html

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "gfx/PngDecodeInTurns.h"
#include "html/WebAddress.h"
#include "html/WebFetcher.h"

namespace html {

// Loads what a web view shows: a page (fetched, checked and read into UTF-8
// HTML) and then the pictures it names, a few at a time. Every address is
// checked against WebPolicy; a picture that is refused, fails or is not a
// PNG arrives as null. So does a picture past the page's picture budget:
// after kMaxImages pictures, or one that would take the page's pictures past
// kMaxImagePixels once decoded (judged by the size its PNG header states,
// before decoding). A picture is decoded a piece each turn of the main loop
// (PngDecodeInTurns), so that no turn is long. Events come on the main run
// loop; cancel() (and the destructor) stop everything, and no event follows.
class PageLoader {
public:
    static constexpr std::size_t kParallelImages = 4;
    static constexpr std::size_t kMaxImages = 100;
    static constexpr std::size_t kMaxImagePixels = 8u << 20;

    struct Events {
        // The page arrived: the address it came from in the end (with the
        // asked-for fragment) and its HTML.
        std::function<void(const std::string& address, const std::string& html)> page;
        std::function<void(const std::string& error)> failed;
        std::function<void(const std::string& address, gfx::ImagePtr image)> image;
        // Every picture asked for has arrived (or failed).
        std::function<void()> imagesDone;
    };

    explicit PageLoader(Events events);
    ~PageLoader();
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    // address must already be allowed by WebPolicy.
    void loadPage(const WebAddress& address);
    void loadImages(const std::vector<std::string>& addresses);
    void cancel();
    bool isLoadingPage() const { return page_.isRunning(); }
    bool isLoadingImages() const { return !queue_.empty() || running_ > 0; }

private:
    Events events_;
    WebFetcher page_;
    std::vector<std::unique_ptr<WebFetcher>> imageFetchers_;
    std::deque<std::string> queue_;
    std::size_t running_ = 0;
    // The picture budget spent since the last cancel (one page's).
    std::size_t imagesStarted_ = 0;
    std::size_t imagePixels_ = 0;
    // Counts cancels, so that an event handler that cancels stops the rest.
    std::uint64_t generation_ = 0;

    void pageFetched(const std::string& fragment, WebFetchResult result);
    void startImages();
    void imageFetched(const std::string& address, WebFetchResult result);
    void imageDecoded(const std::string& address, gfx::ImagePtr image, std::size_t pixels);

    // The pictures being decoded, a piece each turn of the loop.
    std::map<std::uint64_t, std::unique_ptr<gfx::PngDecodeInTurns>> decodes_;
    std::uint64_t nextDecode_ = 0;
};

} // namespace html

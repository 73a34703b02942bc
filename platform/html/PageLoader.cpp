/*
 * Drives the loading of a page and then of its pictures, and hands the results to the callbacks in
 * events_. loadPage() fetches the page and pageFetched() converts it; picture addresses given to
 * loadImages() wait in queue_, and startImages() moves them into fetchers. A fetched picture goes
 * through a decoder and ends in imageDecoded(), which frees its slot and starts the next. running_
 * counts a picture from the start of its fetch to the end of its decoding.
 */
#include "html/PageLoader.h"

#include <new>
#include <optional>

#include "html/HtmlDocument.h"
#include "html/PageText.h"
#include "html/WebPolicy.h"

namespace html {

namespace {

std::string httpStatusError(long status) {
    return "服务器无法提供这个网页（HTTP " + std::to_string(status) + "）";
}

} // namespace

PageLoader::PageLoader(Events events) : events_(std::move(events)) {}

PageLoader::~PageLoader() {
    cancel();
}

void PageLoader::cancel() {
    // Raised first, so that a method further up the stack, waiting for an event handler to return,
    // sees the change and stops.
    ++generation_;
    page_.cancel();
    imageFetchers_.clear(); // each cancels its transfer
    decodes_.clear();       // each stops decoding
    queue_.clear();
    running_ = 0;
    imagesStarted_ = 0;
    imagePixels_ = 0;
}

void PageLoader::loadPage(const WebAddress& address) {
    cancel();
    page_.start(address, [this, fragment = address.fragment](WebFetchResult result) {
        pageFetched(fragment, std::move(result));
    });
}

void PageLoader::pageFetched(const std::string& fragment, WebFetchResult result) {
    if (!result.ok()) {
        if (events_.failed) events_.failed(result.error);
        return;
    }
    const WebResource& resource = *result.resource;
    PageSource source;
    try {
        source = pageSourceFrom(resource.contentType, resource.body);
    } catch (const std::bad_alloc&) {
        if (events_.failed) events_.failed(kPageOutOfMemory);
        return;
    }
    // An error status with nothing to show is a failure; with a page of its
    // own (the server's "not found" page) that page is shown, as browsers do.
    if (resource.status >= 400 && (resource.body.empty() || !source.ok())) {
        if (events_.failed) events_.failed(httpStatusError(resource.status));
        return;
    }
    // A source that is not ok here came with a status below 400; the check above took the others.
    if (!source.ok()) {
        if (events_.failed) events_.failed(source.error);
        return;
    }
    const std::string address = fragment.empty() ? resource.address : resource.address + "#" + fragment;
    if (events_.page) events_.page(address, source.html);
}

void PageLoader::loadImages(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses)
        queue_.push_back(address);
    startImages();
    if (!isLoadingImages() && events_.imagesDone) events_.imagesDone();
}

void PageLoader::startImages() {
    while (running_ < kParallelImages && !queue_.empty()) {
        const std::string address = queue_.front();
        queue_.pop_front();
        const WebPolicy::Decision decision = WebPolicy::check(address);
        if (!decision.allowed() || imagesStarted_ >= kMaxImages) {
            // The handler may call cancel() or loadPage(), which empties the queue and resets the
            // counters; the copy taken here shows that.
            const std::uint64_t generation = generation_;
            if (events_.image) events_.image(address, nullptr);
            if (generation != generation_) return;
            continue;
        }
        ++imagesStarted_;
        auto fetcher = std::make_unique<WebFetcher>();
        // The reference stays good when the vector grows, because the vector holds pointers. A
        // finished fetcher stays in the list until cancel().
        WebFetcher& f = *fetcher;
        imageFetchers_.push_back(std::move(fetcher));
        ++running_;
        f.start(*decision.address,
                [this, address](WebFetchResult result) { imageFetched(address, std::move(result)); });
    }
}

void PageLoader::imageFetched(const std::string& address, WebFetchResult result) {
    std::optional<std::size_t> pixels;
    if (result.ok() && result.resource->status < 400)
        pixels = gfx::Image::pngPixelCount(result.resource->body);
    // imagePixels_ never passes kMaxImagePixels, so the subtraction cannot wrap. With 8,000,000 of
    // the 8,388,608 pixels spent, a 700 x 600 picture (420,000) is refused, as 388,608 are left.
    if (!pixels || *pixels > kMaxImagePixels - imagePixels_) {
        imageDecoded(address, nullptr, 0);
        return;
    }
    // The pixels are the page's from now on, until the picture turns out
    // not to decode. It is decoded over the next turns of the loop, and its
    // fetch counts as running until then.
    imagePixels_ += *pixels;
    const std::uint64_t id = nextDecode_++;
    decodes_.emplace(id, std::make_unique<gfx::PngDecodeInTurns>(
                             std::move(result.resource->body), 0, 0, 1,
                             [this, id, address, pixels = *pixels](gfx::ImagePtr image) {
                                 decodes_.erase(id);
                                 imageDecoded(address, std::move(image), pixels);
                             }));
}

void PageLoader::imageDecoded(const std::string& address, gfx::ImagePtr image, std::size_t pixels) {
    --running_;
    // Gives back what imageFetched() reserved. A picture refused before decoding comes with 0, so
    // nothing is given back for it.
    if (!image) imagePixels_ -= pixels;
    const std::uint64_t generation = generation_;
    if (events_.image) events_.image(address, std::move(image));
    if (generation != generation_) return;
    startImages();
    if (!isLoadingImages() && events_.imagesDone) events_.imagesDone();
}

} // namespace html

/*
 * Shows a default image, asks one process-wide loader for the bytes of an address, and hands them
 * to a decoder whose end calls finishLoad. A load lives as long as its ticket: stopLoading drops
 * ticket and decoder, so a half-done decode ends there.
 */
#include "ui/NetworkImageView.h"

#include "gfx/Image.h"

namespace ui {

namespace {
NetworkImageView::Loader& loader() {
    static NetworkImageView::Loader instance;
    return instance;
}
} // namespace

NetworkImageView::NetworkImageView() = default;

NetworkImageView::NetworkImageView(const gfx::Rect& frame) : ImageView(frame) {}

NetworkImageView::~NetworkImageView() {
    stopLoading();
}

void NetworkImageView::setLoader(Loader l) {
    loader() = std::move(l);
}

void NetworkImageView::setDefaultImage(std::shared_ptr<const gfx::Image> image) {
    defaultImage_ = std::move(image);
    // A loaded picture stays; the new default then waits for the next load.
    if (!loaded_) setImage(defaultImage_);
}

void NetworkImageView::stopLoading() {
    ticket_.reset();
    decode_.reset();
    loading_ = false;
}

void NetworkImageView::setUrlPath(std::string url) {
    // The same address is left alone while loading or loaded, but after a failure it can be asked
    // for again.
    if (url == url_ && (loading_ || loaded_)) return;
    stopLoading();
    url_ = std::move(url);
    loaded_ = false;
    setImage(defaultImage_);
    if (url_.empty() || !loader()) return;
    auto ticket = std::make_shared<int>(0);
    ticket_ = ticket;
    // Set before the loader runs, since it may answer within the call.
    loading_ = true;
    std::weak_ptr<int> weak = ticket;
    // The ticket dies with the view (or a newer load), so a late answer
    // finds nothing to call.
    loader()(url_, [this, weak](Result result) {
        if (weak.expired()) return;
        if (!result.error.empty()) {
            finishLoad(nullptr, result.error);
            return;
        }
        // Decoded over the next turns of the loop; the load runs on until then.
        decode_ = std::make_unique<gfx::PngDecodeInTurns>(std::move(result.bytes), 0, 0, 1,
                                                          [this](gfx::ImagePtr image) {
                                                              decode_.reset();
                                                              finishLoad(std::move(image), "not an image");
                                                          });
    });
}

void NetworkImageView::finishLoad(gfx::ImagePtr image, const std::string& error) {
    // The state is settled before the delegate is told, so it can start another load from its
    // callback. After a failure the default image stays.
    loading_ = false;
    ticket_.reset();
    if (!image) {
        if (delegate_) delegate_->imageViewDidFailLoad(*this, error);
        return;
    }
    loaded_ = true;
    setImage(image);
    if (delegate_) delegate_->imageViewDidLoadImage(*this);
}

} // namespace ui

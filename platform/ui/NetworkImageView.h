#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/PngDecodeInTurns.h"
#include "ui/ImageView.h"

namespace ui {

class NetworkImageView;

// Told when a network image view has its picture (or gave up).
class NetworkImageViewDelegate {
public:
    virtual ~NetworkImageViewDelegate() = default;
    virtual void imageViewDidLoadImage(NetworkImageView& view) {}
    virtual void imageViewDidFailLoad(NetworkImageView& view, const std::string& error) {}
};

// An image view that shows a picture from an address: the default image
// until the bytes arrive, then the decoded picture. The fetching is the
// application's: it installs a loader that fetches an address and calls back
// (on the main run loop) with the bytes or an error; without a loader the
// default image stays. The bytes are decoded a piece each turn of the loop;
// bytes that are not a picture count as a failure.
class NetworkImageView : public ImageView {
public:
    struct Result {
        std::vector<std::uint8_t> bytes;
        std::string error; // empty on success
    };
    using Completion = std::function<void(Result)>;
    using Loader = std::function<void(const std::string& url, Completion done)>;

    NetworkImageView();
    explicit NetworkImageView(const gfx::Rect& frame);
    ~NetworkImageView() override;

    static void setLoader(Loader loader);

    NetworkImageViewDelegate* delegate() const { return delegate_; }
    void setDelegate(NetworkImageViewDelegate* delegate) { delegate_ = delegate; }

    const std::string& urlPath() const { return url_; }
    // Starts loading the address (an empty one shows the default image).
    void setUrlPath(std::string url);
    const std::shared_ptr<const gfx::Image>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<const gfx::Image> image);
    bool isLoading() const { return loading_; }
    bool isLoaded() const { return loaded_; }
    void stopLoading();

private:
    NetworkImageViewDelegate* delegate_ = nullptr;
    std::string url_;
    std::shared_ptr<const gfx::Image> defaultImage_;
    bool loading_ = false;
    bool loaded_ = false;
    // Identifies the current load: a late answer to an older one is dropped.
    std::shared_ptr<int> ticket_;
    // The picture while it is decoded, a piece each turn of the main loop.
    std::unique_ptr<gfx::PngDecodeInTurns> decode_;

    void finishLoad(gfx::ImagePtr image, const std::string& error);
};

} // namespace ui

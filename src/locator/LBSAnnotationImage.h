#pragma once

#include <optional>
#include <string>

#include "gfx/Image.h"

// UIImage(LBSAnnotation) annotationImageWithText: the pin image with a short
// white number drawn on its head, at the image's own scale. The image itself
// when there is no text or the text is not plain ASCII.
gfx::ImagePtr annotationImageWithText(const gfx::ImagePtr& image, const std::optional<std::string>& text);

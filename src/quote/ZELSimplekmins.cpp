/*
 * Moves a list of chart points between its storage forms: prices in 32 bits, prices in 64 bits,
 * whole points. Each change copies what is held into the new vector before its flag flips, because
 * size() and operator[] pick their vector by those flags. A list never narrows again by itself;
 * only clear() takes it back to the first form.
 */
#include "quote/ZELSimplekmins.h"

#include <algorithm>

ZELSimplekmins::ZELSimplekmins(std::initializer_list<ZELSimplekmin> points) {
    reserve(points.size());
    for (const ZELSimplekmin& point : points)
        push_back(point);
}

void ZELSimplekmins::setScale(std::int32_t magnification, std::int64_t closeValue) {
    // Points held without their own scale would read back with the new one, so a differing scale
    // first fixes them as whole points.
    if (!whole_ && !empty() && (magnification != magnification_ || closeValue != close_)) makeWhole();
    magnification_ = magnification;
    close_ = closeValue;
}

void ZELSimplekmins::push_back(const ZELSimplekmin& point) {
    if (!whole_) {
        if (empty()) {
            magnification_ = point.magnification;
            close_ = point.closeValue;
        }
        if (point.magnification == magnification_ && point.closeValue == close_ &&
            point.avgPriceValue == point.priceValue) {
            append(point.time, point.priceValue);
            return;
        }
        makeWhole();
    }
    points_.push_back(point);
}

void ZELSimplekmins::reserve(std::size_t points) {
    if (whole_) {
        points_.reserve(points);
        return;
    }
    if (timed_) times_.reserve(points);
    if (!widePrices_)
        narrow_.reserve(points);
    else
        wide_.reserve(points);
}

void ZELSimplekmins::clear() {
    // The scale stays set, so append may follow without another setScale.
    whole_ = false;
    widePrices_ = false;
    timed_ = false;
    times_.clear();
    narrow_.clear();
    wide_ = {};
    points_ = {};
}

void ZELSimplekmins::makeWhole() {
    points_.reserve(std::max(narrow_.capacity(), size() + 1));
    for (std::size_t i = 0; i < size(); ++i)
        points_.push_back((*this)[i]);
    times_ = {};
    timed_ = false;
    narrow_ = {};
    wide_ = {};
    widePrices_ = false;
    // Set last: the loop above still reads through the compact form.
    whole_ = true;
}

void ZELSimplekmins::widen() {
    wide_.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
    wide_.assign(narrow_.begin(), narrow_.end());
    narrow_ = {};
    widePrices_ = true;
}

void ZELSimplekmins::giveTimes() {
    times_.reserve(std::max(widePrices_ ? wide_.capacity() : narrow_.capacity(), size() + 1));
    times_.assign(size(), 0);
    timed_ = true;
}

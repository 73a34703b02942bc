/*
 * Presents a shared area as a map annotation, reading through to it on each call, so a coordinate
 * set on the area later is seen by the next read.
 */
#pragma once

#include <memory>
#include <string>

#include "locator/LBSNationwide.h"
#include "ui/MapAnnotation.h"

// The mark of one area of the nationwide count.
class LBSNationwideAnnotation : public ui::MapAnnotation {
public:
    static constexpr const char* kReuseIdentifier = "LBSNationwideAnnotation";

    // Without an area the mark has a default coordinate, empty texts and a count of 0.
    explicit LBSNationwideAnnotation(std::shared_ptr<LBSNationwide> area = nullptr) : area_(std::move(area)) {}

    device::Coordinate2D coordinate() const override { return area_ ? area_->coordinate : device::Coordinate2D{}; }
    std::string title() const override { return area_ ? area_->areaName : std::string(); }
    std::string subtitle() const override { return title(); }
    std::uint32_t poiCount() const { return area_ ? area_->poiSize : 0; }
    const std::shared_ptr<LBSNationwide>& area() const { return area_; }

private:
    std::shared_ptr<LBSNationwide> area_;
};

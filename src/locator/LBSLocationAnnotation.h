/*
 * Presents one shared office record as a map mark. The getters read the record at each call, so a
 * later change to it shows through, and the pin number is the only value the mark stores itself.
 */
#pragma once

#include <memory>
#include <string>

#include "locator/LBSStockExchange.h"
#include "ui/MapAnnotation.h"

// The mark of one branch office: its name, address and place, and the
// number printed on its pin.
class LBSLocationAnnotation : public ui::MapAnnotation {
public:
    static constexpr const char* kReuseIdentifier = "LBSLocationAnnotation";

    explicit LBSLocationAnnotation(std::shared_ptr<LBSStockExchange> exchange = nullptr)
        : exchange_(std::move(exchange)) {}
    static std::shared_ptr<LBSLocationAnnotation> initWithExchage(std::shared_ptr<LBSStockExchange> exchange) {
        return std::make_shared<LBSLocationAnnotation>(std::move(exchange));
    }

    // Without a record the mark still answers: a default coordinate here, empty texts and type 0
    // below.
    device::Coordinate2D coordinate() const override { return exchange_ ? exchange_->coordinate : device::Coordinate2D{}; }
    std::string title() const override { return exchange_ ? exchange_->exchageName : std::string(); }
    std::string subtitle() const override { return exchange_ ? exchange_->locationName : std::string(); }
    std::string phoneNo() const { return exchange_ ? exchange_->phoneNo : std::string(); }
    std::int32_t addressType() const { return exchange_ ? exchange_->addressType : 0; }
    const std::shared_ptr<LBSStockExchange>& exchange() const { return exchange_; }

    // Empty until setShowNo is called; LBSMapController does so only for offices of address type
    // 1, counting from 1.
    const std::string& showNo() const { return showNo_; }
    void setShowNo(std::string number) { showNo_ = std::move(number); }

private:
    std::shared_ptr<LBSStockExchange> exchange_;
    std::string showNo_;
};

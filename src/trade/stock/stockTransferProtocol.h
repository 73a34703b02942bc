#pragma once

#include <string>

// What the share-transfer pages answer for their owner: an action with a
// text, and a failed request. The order form and the quote list adopt it
// and do nothing with either.
class stockTransferProtocol {
public:
    virtual ~stockTransferProtocol() = default;
    virtual void action(int code, const std::string& text) {}
    virtual void netError(const std::string& key, const std::string& error) {}
};

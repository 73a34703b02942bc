#pragma once

#include <memory>
#include <string>

// A news column's title and address.
class ZELNewsMainTitle {
public:
    std::string text;
    std::string url;

    static std::shared_ptr<ZELNewsMainTitle> make() { return std::make_shared<ZELNewsMainTitle>(); }
};

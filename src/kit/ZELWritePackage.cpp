#include "kit/ZELWritePackage.h"

#include <utility>

std::shared_ptr<ZELWritePackage> ZELWritePackage::make(Bytes framed, std::int32_t packageId,
                                                       ZELRequestObserver* builder,
                                                       ZELRequestObserver* parser, std::string identifier) {
    auto package = std::make_shared<ZELWritePackage>();
    package->data = std::move(framed);
    package->packageID = packageId;
    package->timeStamp = ZELNetMessageNow();
    package->handedOverAt = ZELNetMessageNowCountingSleep();
    package->timeStampCountingSleep = package->handedOverAt;
    package->builder = builder;
    package->parser = parser;
    package->identifier = std::move(identifier);
    return package;
}

bool ZELWritePackage::nextTry() {
    ++tryCout;
    // One try means one write: the server may have acted on it, whatever
    // came back, so it is never written again.
    if (isSingleTry()) return false;
    if (tryCout > tryTimes) return false;
    timeStamp = ZELNetMessageNow();
    timeStampCountingSleep = ZELNetMessageNowCountingSleep();
    return true;
}

/*
 * Builds messages that carry either bytes or an error and stamps them from the main run loop's
 * clock. That clock is not the time of day, so a stamp means something only when compared with
 * another from the same clock.
 */
#include "kit/ZELNetMessage.h"

#include "foundation/RunLoop.h"

#include <utility>

double ZELNetMessageNow() {
    return foundation::RunLoop::main().now();
}

double ZELNetMessageNowCountingSleep() {
    return foundation::RunLoop::main().nowCountingSleep();
}

std::shared_ptr<ZELNetMessage> ZELNetMessage::messageWithData(Bytes data, std::int32_t packageid) {
    auto message = std::make_shared<ZELNetMessage>();
    message->packageID = packageid;
    message->data = std::move(data);
    message->timeStamp = ZELNetMessageNow();
    return message;
}

std::shared_ptr<ZELNetMessage> ZELNetMessage::messageWithError(ZELError error, std::int32_t packageid) {
    auto message = std::make_shared<ZELNetMessage>();
    message->packageID = packageid;
    message->error = std::move(error);
    // Set along with the error, since the flag is a separate field and does not follow it.
    message->isError = true;
    message->timeStamp = ZELNetMessageNow();
    return message;
}

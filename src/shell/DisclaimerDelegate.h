#pragma once

// Told of the user's choice on the disclaimer screen; only the implemented
// members do anything.
class DisclaimerDelegate {
public:
    virtual ~DisclaimerDelegate() = default;
    virtual void acceptDisclaimer() {}
    virtual void exitDisclaimer() {}
};

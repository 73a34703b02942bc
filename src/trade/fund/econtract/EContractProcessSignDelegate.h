#pragma once

// What a step of the e-contract signing wizard tells the wizard: a request
// of the step started or ended (the wizard's waiting indicator), and the
// step is done (the wizard moves on).
class EContractProcessSignDelegate {
public:
    virtual ~EContractProcessSignDelegate() = default;
    virtual void showWaitingHud() {}
    virtual void hudWasHidden() {}
    virtual void processComplete() {}
};

// Told at the end of the signing wizard: YES when every step was done, NO
// when the customer closed it (or the account step was refused).
class EContractSignDelegate {
public:
    virtual ~EContractSignDelegate() = default;
    virtual void EContractProcessComplete(bool completed) = 0;
};

#pragma once

#include <any>

#include "locator/LBSError.h"

class BaseModel;

// What a screen bound to a locator model hears: a result (its kind depends
// on the model; an empty value is "nil") or an error. Only the members a
// responder overrides do anything.
class IModelDelegate {
public:
    virtual ~IModelDelegate() = default;
    // imodelDidFinish:data:
    virtual void imodelDidFinish(BaseModel& model, const std::any& data) {}
    // imodelWithError:error:
    virtual void imodelWithError(BaseModel& model, const LBSError& error) {}
};

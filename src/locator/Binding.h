#pragma once

#include <cstdint>

class BaseModel;
class IModelDelegate;

// One link from a model (by its ID) to a responder. The responder is not
// owned: it unbinds itself from every model before it goes away.
class Binding {
public:
    Binding(const BaseModel& model, IModelDelegate* responder);
    static Binding binding(const BaseModel& model, IModelDelegate* responder) { return Binding(model, responder); }

    std::int32_t modelID() const { return modelID_; }
    IModelDelegate* responder() const { return responder_; }

private:
    std::int32_t modelID_;
    IModelDelegate* responder_;
};

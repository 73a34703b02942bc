/*
 * Stores the model's ID and responder pointer, extending neither's life.
 */
#include "locator/Binding.h"

#include "locator/BaseModel.h"

Binding::Binding(const BaseModel& model, IModelDelegate* responder) : modelID_(model.ID()), responder_(responder) {}

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// PLACEHOLDER until the locator's models are built: the registry of locator
// models by key, from which idle ones are dropped on a memory warning.
class BaseModel {
public:
    virtual ~BaseModel() = default;
    // Whether the model may be dropped now.
    virtual bool isIdleModel() const { return true; }

    // Registers (or replaces) a model under key.
    static void registerModel(const std::string& key, std::shared_ptr<BaseModel> model);
    static std::shared_ptr<BaseModel> modelForKey(const std::string& key);
    static std::size_t registeredCount();
    // Drops every idle model, walking the keys from the last to the first.
    static void removeIdleModel();
    static void resetForTesting();

private:
    static std::vector<std::pair<std::string, std::shared_ptr<BaseModel>>>& registry();
};

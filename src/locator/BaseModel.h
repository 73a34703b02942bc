#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "locator/Binding.h"
#include "locator/IModelDelegate.h"

// A long-lived locator model: fetches data when asked and hands every
// result to the responders bound to it.
//
// Models live in one process-wide registry, by name (their class name, or a
// name of their own such as "RegionModel.杭州"), which owns them: a model
// lives while it is registered or while something else (a request under
// way) holds it. Each model draws an ID from a counter that starts at 0.
//
// All of it runs on the main thread; making a model takes a re-entrant lock.
class BaseModel : public std::enable_shared_from_this<BaseModel> {
public:
    virtual ~BaseModel();
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    // ---- Registry
    // The model registered under T's name, made when there is none.
    template <class T>
    static std::shared_ptr<T> model() {
        return modelWithName<T>(T::kModelName);
    }
    // The model registered under name, made (as a T named so) when there is
    // none or the one there is not a T.
    template <class T>
    static std::shared_ptr<T> modelWithName(const std::string& name) {
        std::lock_guard lock(creationLock());
        if (auto found = std::dynamic_pointer_cast<T>(registered(name))) return found;
        auto made = std::make_shared<T>();
        made->setModelName(name);
        made->registerSelf();
        return made;
    }
    static std::shared_ptr<BaseModel> getModelByID(std::int32_t id);
    static std::shared_ptr<BaseModel> registered(const std::string& name);
    static void removeModelByID(std::int32_t id);
    static void removeModelByName(const std::string& name);
    // Removes every registered model without bindings, walking the names
    // from the last to the first.
    static void removeIdleModel();
    static std::vector<std::string> registeredNames();
    // Tests: an empty registry and an ID counter at 0.
    static void resetForTesting();

    // ---- The model
    std::int32_t ID() const { return id_; }
    const std::string& modelName() const { return modelName_; }
    void setModelName(std::string name) { modelName_ = std::move(name); }
    bool isIdleModel() const { return arrayBindings_.empty(); }

    // Binds the responder, or unbinds it when it is bound already.
    void bind(IModelDelegate* responder);
    // Removes the responder's first binding, if any.
    void unbind(IModelDelegate* responder);
    void unbindAll();
    bool isBound(const IModelDelegate* responder) const;
    const std::vector<Binding>& bindings() const { return arrayBindings_; }

    // Hands a result (an error) to every bound responder, in binding order;
    // a binding added during the pass is visited in the same pass.
    void bindDidFinishData(const std::any& data);
    void bindDidError(const LBSError& error);

    // ---- Periodic updates (TimerPump)
    // IModel's setNeedsUpdate:; answer true when the model takes updates.
    virtual bool setNeedsUpdate(const void* sender) { return false; }
    void setUpdateFrequency(std::uint32_t seconds);
    void stopUpdateFrequency();
    std::int32_t updateFrequency() const { return updateFrequency_; }

protected:
    BaseModel();

private:
    std::string modelName_;
    std::int32_t id_;
    std::vector<Binding> arrayBindings_;
    std::int32_t updateFrequency_ = 0;

    void registerSelf();
    static std::recursive_mutex& creationLock();
};

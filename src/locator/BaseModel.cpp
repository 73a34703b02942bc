/*
 * Keeps the process-wide list of models and passes a model's results and errors on to the
 * responders bound to it. modelWithName looks a name up here and registers a new model when none
 * of the wanted type is found, so a later request gets the same one. Removal drops the list's
 * reference: the model dies then unless something else holds it. Timers are set and stopped by
 * model ID, and the destructor stops the model's own.
 */
#include "locator/BaseModel.h"

#include <algorithm>

#include "locator/TimerPump.h"

namespace {

struct Registry {
    std::vector<std::pair<std::string, std::shared_ptr<BaseModel>>> models;
    std::int32_t nextID = 0;
};

// Never destroyed: models write their files as they go, which must not
// happen while the process ends.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

} // namespace

// The lock is re-entrant because a model's constructor, run under it, may ask for another model.
std::recursive_mutex& BaseModel::creationLock() {
    static std::recursive_mutex lock;
    return lock;
}

// The ID is drawn before the model is registered and is not given out again until resetForTesting,
// so stopping a timer by an old ID cannot hit a newer model.
BaseModel::BaseModel() : id_(registry().nextID++) {}

BaseModel::~BaseModel() {
    TimerPump::sharedTimerPump().stopTimerByID(id_);
}

void BaseModel::registerSelf() {
    auto& models = registry().models;
    auto self = shared_from_this();
    auto it = std::find_if(models.begin(), models.end(), [&](const auto& e) { return e.first == modelName_; });
    // A replacement takes over the old entry's place, so a name stays unique and the order of the
    // list does not change.
    if (it != models.end()) {
        // The model it replaces may write its file as it goes: let it go
        // after the registry is consistent again.
        auto old = std::exchange(it->second, self);
        return;
    }
    models.emplace_back(modelName_, self);
}

std::shared_ptr<BaseModel> BaseModel::registered(const std::string& name) {
    for (const auto& [n, m] : registry().models)
        if (n == name) return m;
    return nullptr;
}

std::shared_ptr<BaseModel> BaseModel::getModelByID(std::int32_t id) {
    for (const auto& [n, m] : registry().models)
        if (m && m->ID() == id) return m;
    return nullptr;
}

void BaseModel::removeModelByID(std::int32_t id) {
    auto& models = registry().models;
    auto it = std::find_if(models.begin(), models.end(), [&](const auto& e) { return e.second && e.second->ID() == id; });
    if (it == models.end()) return;
    // Held until the function ends, so that a destructor run by the removal finds the entry
    // already erased.
    auto going = std::move(it->second);
    models.erase(it);
}

void BaseModel::removeModelByName(const std::string& name) {
    auto& models = registry().models;
    auto it = std::find_if(models.begin(), models.end(), [&](const auto& e) { return e.first == name; });
    if (it == models.end()) return;
    auto going = std::move(it->second);
    models.erase(it);
}

void BaseModel::removeIdleModel() {
    // Works on a copy of the names, since each removal changes the list; each name is looked up
    // again in case its model has gone meanwhile.
    const auto names = registeredNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        auto model = registered(*it);
        if (model && model->isIdleModel()) removeModelByName(model->modelName());
    }
}

std::vector<std::string> BaseModel::registeredNames() {
    std::vector<std::string> names;
    for (const auto& [n, m] : registry().models)
        names.push_back(n);
    return names;
}

void BaseModel::resetForTesting() {
    auto going = std::move(registry().models);
    registry().models.clear();
    going.clear();
    registry().nextID = 0;
}

void BaseModel::bind(IModelDelegate* responder) {
    if (!responder) return;
    // This keeps a responder to one binding at most, so the first match in unbind is the only one.
    if (isBound(responder)) {
        unbind(responder);
        return;
    }
    arrayBindings_.push_back(Binding::binding(*this, responder));
}

void BaseModel::unbind(IModelDelegate* responder) {
    auto it = std::find_if(arrayBindings_.begin(), arrayBindings_.end(),
                           [&](const Binding& b) { return b.responder() == responder; });
    if (it != arrayBindings_.end()) arrayBindings_.erase(it);
}

void BaseModel::unbindAll() {
    arrayBindings_.clear();
}

bool BaseModel::isBound(const IModelDelegate* responder) const {
    return std::any_of(arrayBindings_.begin(), arrayBindings_.end(),
                       [&](const Binding& b) { return b.responder() == responder; });
}

void BaseModel::bindDidFinishData(const std::any& data) {
    // The model stays alive while its responders are told.
    auto self = shared_from_this();
    // Goes by index and reads the size again each time, because a responder that binds another may
    // make the vector reallocate.
    for (std::size_t i = 0; i < arrayBindings_.size(); ++i)
        if (IModelDelegate* responder = arrayBindings_[i].responder()) responder->imodelDidFinish(*this, data);
}

void BaseModel::bindDidError(const LBSError& error) {
    auto self = shared_from_this();
    for (std::size_t i = 0; i < arrayBindings_.size(); ++i)
        if (IModelDelegate* responder = arrayBindings_[i].responder()) responder->imodelWithError(*this, error);
}

void BaseModel::setUpdateFrequency(std::uint32_t seconds) {
    TimerPump::sharedTimerPump().setUpdateFrequency(seconds, id_);
    if (seconds != 0) updateFrequency_ = static_cast<std::int32_t>(seconds);
}

void BaseModel::stopUpdateFrequency() {
    TimerPump::sharedTimerPump().stopTimerByID(id_);
    updateFrequency_ = 0;
}

#include "locator/BaseModel.h"

#include <algorithm>

std::vector<std::pair<std::string, std::shared_ptr<BaseModel>>>& BaseModel::registry() {
    static std::vector<std::pair<std::string, std::shared_ptr<BaseModel>>> models;
    return models;
}

void BaseModel::registerModel(const std::string& key, std::shared_ptr<BaseModel> model) {
    auto& r = registry();
    auto it = std::find_if(r.begin(), r.end(), [&](const auto& e) { return e.first == key; });
    if (it != r.end()) {
        it->second = std::move(model);
    } else {
        r.emplace_back(key, std::move(model));
    }
}

std::shared_ptr<BaseModel> BaseModel::modelForKey(const std::string& key) {
    for (const auto& [k, m] : registry()) {
        if (k == key) return m;
    }
    return nullptr;
}

std::size_t BaseModel::registeredCount() {
    return registry().size();
}

void BaseModel::removeIdleModel() {
    auto& r = registry();
    for (std::size_t i = r.size(); i-- > 0;) {
        if (!r[i].second || r[i].second->isIdleModel()) r.erase(r.begin() + std::ptrdiff_t(i));
    }
}

void BaseModel::resetForTesting() {
    registry().clear();
}

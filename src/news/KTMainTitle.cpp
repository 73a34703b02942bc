/*
 * Holds a column's read headline ids in a shared list that the constructor and the setter keep
 * non-null, so lookups need no check. After loadRead finds a match, this column and the saved one
 * change the same list.
 */
#include "news/KTMainTitle.h"

#include "news/KTNewsCenter.h"

#include <algorithm>

KTMainTitle::KTMainTitle() : readsID_(std::make_shared<ReadIds>()) {}

void KTMainTitle::setReadsID(std::shared_ptr<ReadIds> ids) {
    readsID_ = ids ? std::move(ids) : std::make_shared<ReadIds>();
}

bool KTMainTitle::isRead(const std::string& id) const {
    return std::find(readsID_->begin(), readsID_->end(), id) != readsID_->end();
}

void KTMainTitle::addRead(const std::string& id) {
    if (isRead(id)) return;
    // With 16 ids held, the front one goes and the new one makes 16 again.
    if (readsID_->size() >= kMaxReads) readsID_->erase(readsID_->begin());
    readsID_->push_back(id);
}

void KTMainTitle::removeRead(const std::string& id) {
    auto it = std::find(readsID_->begin(), readsID_->end(), id);
    if (it != readsID_->end()) readsID_->erase(it);
}

void KTMainTitle::loadRead() {
    const auto& saved = KTNewsCenter::sharedNewsCenter().oldMainTitle();
    if (!saved) return;
    for (const auto& column : *saved)
        if (column && column->text() == text_) {
            readsID_ = column->readsIDShared();
            return;
        }
}

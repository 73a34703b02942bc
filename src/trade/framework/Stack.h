#pragma once

#include <memory>
#include <vector>

// A small list of objects with push and pop. As it always was, pop takes the
// oldest object (the list's front) while peek shows the newest.
template <class T>
class Stack {
public:
    Stack() { list_.reserve(10); }

    bool push(std::shared_ptr<T> object) {
        list_.push_back(std::move(object));
        return true;
    }
    std::shared_ptr<T> pop() {
        if (list_.empty()) return nullptr;
        auto first = std::move(list_.front());
        list_.erase(list_.begin());
        return first;
    }
    std::shared_ptr<T> peek() const { return list_.empty() ? nullptr : list_.back(); }
    bool isEmpty() const { return list_.empty(); }
    void clear() { list_.clear(); }

private:
    std::vector<std::shared_ptr<T>> list_;
};

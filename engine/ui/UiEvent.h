#pragma once
// A list of listeners (onClick, onValueChanged). Invoke works on a copy, so listeners may add or
// remove listeners while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        listeners_.emplace_back(++nextId_, std::move(fn));
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int nextId_ = 0;
};

}  // namespace eng

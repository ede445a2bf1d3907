#include "game/core/TEventDispatcher.h"

void TEventDispatcher::AddEventListener(std::string_view eventID, EventHandler func) {
    auto it = m_dicEvents.find(eventID);
    if (it == m_dicEvents.end()) {
        auto list = std::make_shared<HandlerList>();
        list->push_back(std::move(func));
        m_dicEvents.emplace(std::string(eventID), std::move(list));
        return;
    }
    // A dispatch in progress holds the old list; give it its own copy before changing ours.
    if (it->second.use_count() > 1) it->second = std::make_shared<HandlerList>(*it->second);
    it->second->push_back(std::move(func));
}

void TEventDispatcher::RemoveEventListener(std::string_view eventID, const EventHandler& func) {
    auto it = m_dicEvents.find(eventID);
    if (it == m_dicEvents.end()) return;
    const HandlerList& list = *it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i].SameAs(func)) continue;
        if (it->second.use_count() > 1) it->second = std::make_shared<HandlerList>(list);
        it->second->erase(it->second->begin() + static_cast<std::ptrdiff_t>(i));
        if (it->second->empty()) m_dicEvents.erase(it);
        return;
    }
}

void TEventDispatcher::DispatchEvent(std::string_view eventID, void* dispatcher, EventArgs* targetEvent) {
    auto it = m_dicEvents.find(eventID);
    if (it == m_dicEvents.end()) return;
    std::shared_ptr<const HandlerList> snapshot = it->second;
    for (const EventHandler& handler : *snapshot) handler(dispatcher, targetEvent);
}

void TEventDispatcher::Dispose() { m_dicEvents.clear(); }

size_t TEventDispatcher::ListenerCount(std::string_view eventID) const {
    auto it = m_dicEvents.find(eventID);
    return it == m_dicEvents.end() ? 0 : it->second->size();
}

bool TEventDispatcher::HasEntry(std::string_view eventID) const {
    return m_dicEvents.find(eventID) != m_dicEvents.end();
}

#pragma once
// Publish/subscribe by event name. Handlers of one name run in the order they were added; the list is
// read once when a dispatch starts, so subscribing or unsubscribing during a dispatch changes later
// dispatches only. An exception escaping a handler ends the dispatch and reaches the publisher.
// Frame thread only: no lock.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/EventHandler.h"

class TEventDispatcher {
public:
    void AddEventListener(std::string_view eventID, EventHandler func);
    // Removes the last occurrence of func (same owner, same function); an emptied list is erased.
    void RemoveEventListener(std::string_view eventID, const EventHandler& func);
    void DispatchEvent(std::string_view eventID, void* dispatcher, EventArgs* targetEvent);
    void Dispose();

    // Number of handlers subscribed under eventID (0 when there is no entry).
    size_t ListenerCount(std::string_view eventID) const;
    bool HasEntry(std::string_view eventID) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using HandlerList = std::vector<EventHandler>;

    // Shared so that a running dispatch keeps its snapshot while the entry is changed (copy on write).
    std::unordered_map<std::string, std::shared_ptr<HandlerList>, NameHash, std::equal_to<>> m_dicEvents;
};

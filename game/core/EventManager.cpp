#include "game/core/EventManager.h"

void EventManager::AddEventListener(std::string_view eventID, EventHandler function) {
    m_eventDispatcher.AddEventListener(eventID, std::move(function));
}

void EventManager::RemoveEventListener(std::string_view eventID, const EventHandler& function) {
    m_eventDispatcher.RemoveEventListener(eventID, function);
}

void EventManager::DispatchEvent(std::string_view eventID, void* dispatcher, EventArgs* param) {
    m_eventDispatcher.DispatchEvent(eventID, dispatcher, param);
}

void EventManager::Dispose() { m_eventDispatcher.Dispose(); }

#pragma once
// The process-wide event bus. Publish with
//     EventManager::Instance().DispatchEvent(EventDefine::MergeHouse, this, &arg);
// subscribe in a constructor or creation hook and unsubscribe, with the same owner and method, before
// the owner goes away (the bus keeps no weak references):
//     EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &TaskManager::OnCityChange);
//     EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &TaskManager::OnCityChange);
// where OnCityChange is `void OnCityChange(void* sender, EventArgs* args)`.
#include "game/core/EventDefine.h"
#include "game/core/TEventDispatcher.h"
#include "game/core/TSingleton.h"

class EventManager : public TSingleton<EventManager> {
    friend class TSingleton<EventManager>;

public:
    void AddEventListener(std::string_view eventID, EventHandler function);
    void RemoveEventListener(std::string_view eventID, const EventHandler& function);
    void DispatchEvent(std::string_view eventID, void* dispatcher = nullptr, EventArgs* param = nullptr);
    void Dispose();

    template <typename Owner, typename Class>
    void AddEventListener(std::string_view eventID, Owner* owner, void (Class::*method)(void*, EventArgs*)) {
        AddEventListener(eventID, EventHandler::Member(owner, method));
    }
    template <typename Owner, typename Class>
    void RemoveEventListener(std::string_view eventID, Owner* owner, void (Class::*method)(void*, EventArgs*)) {
        RemoveEventListener(eventID, EventHandler::Member(owner, method));
    }
    void AddEventListener(std::string_view eventID, EventHandler::Signature* fn) {
        AddEventListener(eventID, EventHandler::Free(fn));
    }
    void RemoveEventListener(std::string_view eventID, EventHandler::Signature* fn) {
        RemoveEventListener(eventID, EventHandler::Free(fn));
    }

    const TEventDispatcher& Dispatcher() const { return m_eventDispatcher; }

private:
    EventManager() = default;
    ~EventManager() = default;

    TEventDispatcher m_eventDispatcher;
};

#pragma once
// One subscription on the event bus: a callable taking (sender, args) plus the identity that removal
// matches on. A member-function handler is identified by (owner object, member function), a free or
// static function by the function itself, so an owner removes exactly what it added.
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "game/core/EventArgs.h"

class EventHandler {
public:
    using Signature = void(void* sender, EventArgs* args);

    // Class may be a base of Owner (a method the owner inherits).
    template <typename Owner, typename Class>
        requires std::is_base_of_v<Class, Owner>
    static EventHandler Member(Owner* owner, void (Class::*method)(void*, EventArgs*)) {
        EventHandler h;
        Class* self = owner;
        h.owner_ = self;
        h.fnType_ = std::type_index(typeid(method));
        static_assert(sizeof(method) <= sizeof(h.fnBytes_), "member function pointer too large");
        std::memcpy(h.fnBytes_.data(), &method, sizeof(method));
        h.call_ = [self, method](void* sender, EventArgs* args) { (self->*method)(sender, args); };
        return h;
    }

    static EventHandler Free(Signature* fn) {
        EventHandler h;
        h.fnType_ = std::type_index(typeid(fn));
        std::memcpy(h.fnBytes_.data(), &fn, sizeof(fn));
        h.call_ = fn;
        return h;
    }

    void operator()(void* sender, EventArgs* args) const { call_(sender, args); }

    // Same owner and same function.
    bool SameAs(const EventHandler& other) const {
        return owner_ == other.owner_ && fnType_ == other.fnType_ && fnBytes_ == other.fnBytes_;
    }

    const void* Owner() const { return owner_; }

private:
    EventHandler() = default;

    const void* owner_ = nullptr;
    std::type_index fnType_ = std::type_index(typeid(void));
    // The function pointer's bytes; zero-filled so that pointers shorter than the buffer compare exactly.
    std::array<unsigned char, 2 * sizeof(void*)> fnBytes_{};
    std::function<Signature> call_;
};

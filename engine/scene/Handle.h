#pragma once
// Weak references to scene objects. Anything kept across frames refers to nodes and components through
// a Handle, which reads null as soon as the object has been destroyed (not only once it is freed).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Handle can point at.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* obj) : ptr_(obj), token_(obj ? obj->LifeTokenPtr() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle once pointed at something that has been destroyed since.
    bool Expired() const { return token_ && !token_->alive; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng

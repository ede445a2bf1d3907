#pragma once
// Base of the lazily created managers: TSingleton<T>::Instance() makes the one T on first use and
// returns it ever after. T keeps its constructor private and names the base as a friend:
//
//     class ShopManager : public TSingleton<ShopManager> {
//         friend class TSingleton<ShopManager>;
//         ShopManager();
//     };
//
// Creation runs under a lock of its own per T, so a constructor may reach other singletons (CityManager's
// constructor subscribes through EventManager::Instance()). A constructor reaching its own Instance() is a
// programming error and throws std::logic_error instead of deadlocking.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <typeinfo>

// The check that T cannot be built (or copied) from outside. Instance() applies it with the type named
// "T"; writing TSINGLETON_CHECK(MyManager) after the class names the type in the message.
#define TSINGLETON_HAS_NO_PUBLIC_CTOR(T)                                                          \
    (!std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> &&                  \
     !std::is_move_constructible_v<T>)
#define TSINGLETON_CHECK(T)                                                                       \
    static_assert(TSINGLETON_HAS_NO_PUBLIC_CTOR(T),                                               \
                  #T " has at least one accesible ctor making it impossible to enforce singleton behaviour")

template <typename T>
class TSingleton {
public:
    static T& Instance() {
        TSINGLETON_CHECK(T);
        // Made already (every call but the first): small enough to be inlined where it is asked for.
        if (T* existing = _instance.load(std::memory_order_acquire)) [[likely]] return *existing;
        return Create();
    }

    // True once Instance() has made the object; never creates it.
    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    // Destroys the current object so that the next Instance() builds a new one. In the game a singleton
    // lives for a whole start of the game; only a restart in the same process (GameRestart) ends it, and
    // tests do between cases (CityManager loads the city from the store in its constructor). The caller
    // first removes whatever the old object subscribed (its Dispose) and makes sure nobody still holds a
    // reference to it.
    static void Release() {
        std::lock_guard<std::mutex> lock(initLock);
        delete _instance.exchange(nullptr);
    }
    // The same, under the name the tests use.
    static void ResetForTests() { Release(); }

protected:
    TSingleton() = default;
    ~TSingleton() = default;
    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

private:
    // The first call: makes the object under the lock.
    [[gnu::noinline]] static T& Create() {
        if (creatingThread.load() == std::this_thread::get_id()) {
            throw std::logic_error(std::string(typeid(T).name()) + " reached its own Instance() while being created");
        }
        std::lock_guard<std::mutex> lock(initLock);
        if (T* existing = _instance.load(std::memory_order_relaxed)) return *existing;
        creatingThread.store(std::this_thread::get_id());
        struct Clear {
            ~Clear() { creatingThread.store(std::thread::id()); }
        } clear;
        T* created = new T();
        _instance.store(created, std::memory_order_release);
        return *created;
    }

    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex initLock;
    static inline std::atomic<std::thread::id> creatingThread{};
};

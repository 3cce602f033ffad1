#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object dies so handles read null.
struct ObjectLife {
    Object* target = nullptr;
};
} // namespace detail

// Base of everything the engine can destroy: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    virtual void SetName(std::string value) { name = std::move(value); }
    int64_t InstanceId() const { return instanceId; }

    const std::shared_ptr<detail::ObjectLife>& Life() const { return life; }
    // Handles read null from here on; the memory goes later.
    void MarkDestroyed() { life->target = nullptr; }
    bool IsDestroyed() const { return life->target == nullptr; }

protected:
    std::string name;

private:
    std::shared_ptr<detail::ObjectLife> life;
    int64_t instanceId;
};

// A weak handle to an engine object: reads as null once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {} // NOLINT: Ref<T> x = nullptr reads naturally
    Ref(T* object) { // NOLINT: handles are taken from raw pointers everywhere
        if (object != nullptr) {
            life = static_cast<const Object*>(object)->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {} // NOLINT

    T* Get() const {
        if (!life || life->target == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(life->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { life.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<detail::ObjectLife> life;
};

} // namespace engine

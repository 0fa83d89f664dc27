#pragma once

#include <any>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/Owner.h"

namespace vantelo {

// The name of a notification and the type of the object that it carries, if any.
template <class Object = void>
struct Notice {
    std::string_view name;
};

// Observers are called at once, in the order in which they began. An owner observes a name once: observing it
// again replaces the handler. An observation ends with its owner.
class NotificationCenter {
public:
    template <class Object, class Handler>
    static void observe(const Owner& owner, Notice<Object> notice, Handler handler) {
        add(owner, notice.name, [handler = std::move(handler)]([[maybe_unused]] const std::any& object) {
            if constexpr (std::is_void_v<Object>)
                handler();
            else
                handler(*std::any_cast<const Object*>(object));
        });
    }

    template <class Object>
    static void stopObserving(const Owner& owner, Notice<Object> notice) {
        remove(owner, notice.name);
    }

    template <class Object>
    static void post(Notice<Object> notice, const std::type_identity_t<Object>& object) {
        deliver(notice.name, &object);
    }
    static void post(Notice<> notice) { deliver(notice.name, {}); }

private:
    static void add(const Owner& owner, std::string_view name, std::function<void(const std::any&)> handler);
    static void remove(const Owner& owner, std::string_view name);
    static void deliver(std::string_view name, const std::any& object);
};

}  // namespace vantelo

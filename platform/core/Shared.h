#pragma once

#include <functional>
#include <utility>

namespace vantelo {

// Ends every instance that a Shared has made, newest first, so that the next use makes a fresh one as a new process
// would. The tests do so between cases; the application never does.
void endSharedInstances();

namespace detail {
void keepShared(std::function<void()> end);
}

// A process-wide instance, made on first use and kept for the process, as a function's static:
//     static Shared<Foo> instance([] { return new Foo; });
//     return *instance;
// It is never destroyed at exit, so nothing depends on the order in which statics go.
template <class T>
class Shared {
public:
    explicit Shared(std::function<T*()> make) : make_(std::move(make)) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    T& operator*() {
        if (!object_) {
            object_ = make_();
            detail::keepShared([this] { delete std::exchange(object_, nullptr); });
        }
        return *object_;
    }
    T* operator->() { return &**this; }

private:
    std::function<T*()> make_;
    T* object_ = nullptr;
};

}  // namespace vantelo

#pragma once

#include <memory>

namespace vantelo {

// Something on whose behalf work is posted, notifications are observed and delegates are called. All of that ends
// with the owner. Derive from it virtually, or keep one as a member to end a group of work at will with renew().
class Owner {
public:
    using Token = std::weak_ptr<const void>;

    Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    virtual ~Owner() = default;

    Token token() const { return life_; }

    // Drops all that was begun in this owner's name so far.
    void renew() { life_ = std::make_shared<char>(); }

protected:
    // Drops all that was and will be begun in this owner's name, ahead of its destruction.
    void retire() { life_.reset(); }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>();
};

// A pointer to an Owner that turns null when the owner is gone: the way delegates are held.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : object_(object), token_(object ? object->token() : Owner::Token()) {}

    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* object_ = nullptr;
    Owner::Token token_;
};

// The function, made to do nothing once the owner is gone.
template <class Function>
auto guarded(const Owner& owner, Function function) {
    return [token = owner.token(), function = std::move(function)](auto&&... arguments) mutable {
        if (!token.expired()) function(std::forward<decltype(arguments)>(arguments)...);
    };
}

}  // namespace vantelo

#pragma once
// A non-owning, nullable reference to a callable. Timelines take their callbacks this way so that
// advancing never allocates and an absent callback can be told apart from a present one.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace velm::native_time {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    FunctionRef() = default;
    FunctionRef(std::nullptr_t) {}

    // The referenced callable must outlive every call; passing a lambda straight into a call
    // satisfies that, storing a FunctionRef beyond the call does not.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& callable)  // NOLINT: implicit on purpose, like std::function
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          invoke_([](void* object, Args... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(object), std::forward<Args>(args)...);
          }) {}

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const { return invoke_(object_, std::forward<Args>(args)...); }

private:
    void* object_ = nullptr;
    R (*invoke_)(void*, Args...) = nullptr;
};

}  // namespace velm::native_time

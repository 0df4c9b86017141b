#pragma once
// The identifier of a signal declaration: none (the default), a value of any enumeration (for example the
// window layer a window opens on), an integer, or a string. Two ids are equal when they hold the same kind and
// value: WindowLayer::Popup and OtherEnum::Popup are different ids even if their numbers match.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine::di {

class SignalId {
public:
    SignalId() = default;
    template <class E>
        requires std::is_enum_v<E>
    SignalId(E value) : type_(&typeid(E)), value_(static_cast<int64_t>(value)) {}  // NOLINT: implicit on purpose
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    SignalId(I value) : type_(&typeid(int64_t)), value_(static_cast<int64_t>(value)) {}  // NOLINT
    SignalId(std::string text) : type_(&typeid(std::string)), text_(std::move(text)) {}  // NOLINT
    SignalId(const char* text) : SignalId(std::string(text)) {}                         // NOLINT
    SignalId(std::string_view text) : SignalId(std::string(text)) {}                    // NOLINT

    bool IsNone() const { return type_ == nullptr; }
    bool operator==(const SignalId& other) const {
        if (IsNone() || other.IsNone()) return IsNone() == other.IsNone();
        return *type_ == *other.type_ && value_ == other.value_ && text_ == other.text_;
    }
    size_t Hash() const;
    // For messages: "" for none, "WindowLayer(2)", "7", "\"popup\"".
    std::string ToString() const;

private:
    const std::type_info* type_ = nullptr;
    int64_t value_ = 0;
    std::string text_;
};

}  // namespace engine::di

template <>
struct std::hash<engine::di::SignalId> {
    size_t operator()(const engine::di::SignalId& id) const { return id.Hash(); }
};

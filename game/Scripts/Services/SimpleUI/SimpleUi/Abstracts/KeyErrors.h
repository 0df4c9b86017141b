/*
 * Gives duplicate and missing keys distinct exception types, so callers can tell them apart.
 * Neither helper returns, so a calling function needs no return value after the call.
 */
#pragma once
// The errors the keyed collections raise.
#include <stdexcept>

namespace SimpleUi::Abstracts::detail {

[[noreturn]] inline void ThrowDuplicateKey() {
    throw std::invalid_argument("[UiUniqueCollection] An item with the same key has already been added");
}
[[noreturn]] inline void ThrowKeyNotFound() {
    throw std::out_of_range("[UiUniqueCollection] The given key was not present in the collection");
}

}  // namespace SimpleUi::Abstracts::detail

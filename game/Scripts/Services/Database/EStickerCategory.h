/*
 * Defines the sticker categories, the full list that DatabaseService shuffles and the names it
 * builds folder paths from.
 */
#pragma once
// The sticker packs; a value's name is its resource folder under "Stickers".
#include <array>
#include <cstdint>
#include <string>

namespace Services::Database {
enum class EStickerCategory : int32_t { Foods = 0, Fruits = 1, Natures = 2, Numbers = 3, Supers = 4 };

// A new category must be added here as well, or its pack is never loaded. The size 5 is repeated
// in DatabaseService's array types.
inline constexpr std::array<EStickerCategory, 5> kAllStickerCategories = {
    EStickerCategory::Foods, EStickerCategory::Fruits, EStickerCategory::Natures, EStickerCategory::Numbers,
    EStickerCategory::Supers};

inline std::string ToString(EStickerCategory c) {
    switch (c) {
        case EStickerCategory::Foods: return "Foods";
        case EStickerCategory::Fruits: return "Fruits";
        case EStickerCategory::Natures: return "Natures";
        case EStickerCategory::Numbers: return "Numbers";
        case EStickerCategory::Supers: return "Supers";
    }
    // A value outside the enumeration gives its number as text, not an error.
    return std::to_string(static_cast<int32_t>(c));
}
}  // namespace Services::Database

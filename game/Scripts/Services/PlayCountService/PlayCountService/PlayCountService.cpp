#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/Prefs.h"

void PlayCountService::Initialize() {
    _playedCount = 1;
    if (engine::Prefs::HasKey(kKey)) {
        std::optional<int> stored = engine::Prefs::FindInt(kKey);
        if (!stored || *stored < 0) {
            // Only a damaged or hand-edited file holds this; counting on from it would be meaningless.
            engine::Debug::LogWarning(std::string("[PlayCount] The stored '") + kKey +
                                      "' is damaged (not a count of launches); counting from 1 again");
        } else if (*stored == std::numeric_limits<int>::max()) {
            _playedCount = *stored;  // saturated: the count never wraps round and goes backwards
        } else {
            _playedCount = *stored + 1;
        }
    }
    engine::Prefs::SetInt(kKey, _playedCount);
}

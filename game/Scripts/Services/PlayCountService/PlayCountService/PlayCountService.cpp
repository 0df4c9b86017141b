#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"

#include "engine/storage/Prefs.h"

void PlayCountService::Initialize() {
    if (engine::Prefs::HasKey(kKey)) _playedCount = engine::Prefs::GetInt(kKey, 0) + 1;
    engine::Prefs::SetInt(kKey, _playedCount);
}

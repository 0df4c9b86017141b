#pragma once
// Counts launches in the stored preference "playCount": one more per process, when the project starts.
// The count stops at the largest int; a stored value that is not a count (negative, not a whole number)
// is damaged: the count starts again at 1, with a warning.
#include "Scripts/Services/PlayCountService/PlayCountService/IPlayCount.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"

class PlayCountService : public IPlayCount, public engine::di::IInitializable {
public:
    using Interfaces = engine::Interfaces<IPlayCount>;
    static constexpr const char* kKey = "playCount";

    void Initialize() override;
    int GetPlayCount() override { return _playedCount; }
    bool IsThirdPlay() override { return _playedCount % 3 == 0; }
    bool IsFirstPlay() override { return _playedCount == 1; }
    bool IsFourthPlay() override { return _playedCount % 4 == 0; }

private:
    int _playedCount = 1;
};

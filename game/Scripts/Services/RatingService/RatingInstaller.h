#pragma once
// Makes the "AndroidRatingService" object (it survives scene loads) with its GoogleRatingService and binds
// that as the context's IRatingService. Every install makes another object, so it belongs in a context that
// installs once per process. The desktop binds GoogleRatingService too: the same code path runs everywhere,
// and with no API level it ends in its error log.
#include "engine/di/Installer.h"

class RatingInstaller : public engine::di::Installer {
public:
    static constexpr const char* kObjectName = "AndroidRatingService";
    void InstallBindings(engine::di::DiContainer& container) override;
};

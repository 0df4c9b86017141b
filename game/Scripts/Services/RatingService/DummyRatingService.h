#pragma once
// A rating service that only logs; no installer binds it.
#include "Scripts/Services/RatingService/IRatingService.h"
#include "engine/core/Debug.h"
#include "engine/di/Deps.h"

class DummyRatingService : public IRatingService {
public:
    using Interfaces = engine::Interfaces<IRatingService>;
    void Rate() override { engine::Debug::Log("[DummyRatingService] Rating dummy triggered!"); }
};

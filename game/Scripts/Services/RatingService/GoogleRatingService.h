#pragma once
// The store-rating request over the store's in-app review flow: on API level 21 or higher it requests the
// flow and then launches it, each step a routine on this component that polls the store once a frame. A
// lower level or any failed step stops every routine and logs kNotSupported. The desktop has no API level
// (0), so there the request ends in that log at once.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/Services/RatingService/IRatingService.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/di/Deps.h"
#include "engine/platform/ReviewFlow.h"

class GoogleRatingService : public engine::Behaviour, public engine::CoroutineHost, public IRatingService {
public:
    using Interfaces = engine::Interfaces<IRatingService>;
    using ReviewManagerFactory = std::function<std::unique_ptr<engine::IReviewManager>()>;

    static constexpr const char* kNotSupported = "[GoogleRatingService] Device doesn't support native rating";
    static constexpr int kFirstSupportedApiLevel = 21;

    void Rate() override;

    // The platform's API level (0 on the desktop).
    int GetSDKInt() const;

    // Where review managers come from (the platform's by default; tests script one).
    void SetReviewManagerFactory(ReviewManagerFactory factory) { factory_ = std::move(factory); }

private:
    engine::IEnumerator RequestReviewInfo();
    // Launches the review flow with the token of a successful request.
    engine::ReviewOperation RequestReview(const std::string& reviewInfo, engine::IReviewManager& manager);
    void OnRequestError();

    ReviewManagerFactory factory_;
};

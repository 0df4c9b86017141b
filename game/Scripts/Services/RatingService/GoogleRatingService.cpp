#include "Scripts/Services/RatingService/GoogleRatingService.h"

#include "engine/async/Wait.h"
#include "engine/core/Debug.h"
#include "engine/platform/PlatformInfo.h"

int GoogleRatingService::GetSDKInt() const { return engine::PlatformInfo::Of(world()).osApiLevel(); }

void GoogleRatingService::Rate() {
    if (GetSDKInt() >= kFirstSupportedApiLevel) {
        StartCoroutine(RequestReviewInfo());
    } else {
        OnRequestError();
    }
}

engine::IEnumerator GoogleRatingService::RequestReviewInfo() {
    std::shared_ptr<engine::IReviewManager> manager = factory_ ? factory_() : engine::CreateReviewManager();
    engine::ReviewOperation request = manager->RequestReviewFlow();
    // The waits capture plain pointers to the frame's locals: under g++ 12 a copied operation held by the
    // awaited temporary was released twice (AddressSanitizer caught it).
    const engine::ReviewOperation* pendingRequest = &request;
    co_await engine::WaitUntil([pendingRequest] { return pendingRequest->isDone(); });
    if (!request.succeeded()) {
        OnRequestError();
        co_return;
    }
    // The launch step waits in this same routine, which an error stops with every other routine of the
    // component (a routine that stops itself ends at its next wait).
    engine::ReviewOperation launch = RequestReview(request.token(), *manager);
    const engine::ReviewOperation* pendingLaunch = &launch;
    co_await engine::WaitUntil([pendingLaunch] { return pendingLaunch->isDone(); });
    if (!launch.succeeded()) OnRequestError();
}

engine::ReviewOperation GoogleRatingService::RequestReview(const std::string& reviewInfo,
                                                           engine::IReviewManager& manager) {
    return manager.LaunchReviewFlow(reviewInfo);
}

void GoogleRatingService::OnRequestError() {
    StopAllCoroutines();
    engine::Debug::LogError(kNotSupported);
}

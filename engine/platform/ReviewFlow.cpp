/*
 * Answers the two steps of the review flow: with a fixed failure on the desktop, or from a script
 * in tests. A ReviewOperation is a handle on shared state, so the copy a manager keeps and the
 * copy a caller polls show the same result. The scripted manager takes an answer at the moment of
 * the call, then finishes the operation at once or parks it until ReleaseAll.
 */
#include "engine/platform/ReviewFlow.h"

namespace engine {

namespace {
std::string MessageFor(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return {};
    case ReviewErrorCode::NotAvailable: return DesktopReviewManager::kNotAvailable;
    case ReviewErrorCode::NetworkError: return "network error";
    case ReviewErrorCode::InvalidRequest: return "invalid request";
    case ReviewErrorCode::InternalError: return "internal error";
    }
    // Reached by a value outside the enumerators, which a cast can produce.
    return "unknown error";
}
}  // namespace

ReviewOperation ReviewOperation::Pending() { return ReviewOperation(); }

ReviewOperation ReviewOperation::Succeeded(std::string token) {
    ReviewOperation op;
    op.Complete(std::move(token));
    return op;
}

ReviewOperation ReviewOperation::Failed(ReviewErrorCode code, std::string message) {
    ReviewOperation op;
    op.Fail(code, std::move(message));
    return op;
}

void ReviewOperation::Complete(std::string token) {
    if (state_->done) return;
    state_->done = true;
    state_->error = ReviewErrorCode::NoError;
    state_->token = std::move(token);
}

void ReviewOperation::Fail(ReviewErrorCode code, std::string message) {
    if (state_->done) return;
    state_->done = true;
    // A failure always carries an error code, so a caller that checks the code cannot take it for success.
    state_->error = code == ReviewErrorCode::NoError ? ReviewErrorCode::InternalError : code;
    state_->message = std::move(message);
}

ReviewOperation DesktopReviewManager::RequestReviewFlow() {
    return ReviewOperation::Failed(ReviewErrorCode::NotAvailable, kNotAvailable);
}

ReviewOperation DesktopReviewManager::LaunchReviewFlow(const std::string&) {
    return ReviewOperation::Failed(ReviewErrorCode::NotAvailable, kNotAvailable);
}

std::unique_ptr<IReviewManager> CreateReviewManager() { return std::make_unique<DesktopReviewManager>(); }

ReviewOperation ScriptedReviewManager::Answer_(std::deque<Answer>& script) {
    Answer a{ReviewErrorCode::NotAvailable, {}};
    if (!script.empty()) {
        a = std::move(script.front());
        script.pop_front();
    }
    ReviewOperation op = ReviewOperation::Pending();
    if (hold_) {
        // The copy stored here shares its state with the one returned, so finishing it in
        // ReleaseAll is what the caller's poll sees. The answer has already left the script, so
        // the order of the calls decides which step gets which answer.
        held_.emplace_back(op, std::move(a));
        return op;
    }
    if (a.error == ReviewErrorCode::NoError)
        op.Complete(std::move(a.token));
    else
        op.Fail(a.error, MessageFor(a.error));
    return op;
}

ReviewOperation ScriptedReviewManager::RequestReviewFlow() {
    ++requests_;
    return Answer_(requestAnswers_);
}

ReviewOperation ScriptedReviewManager::LaunchReviewFlow(const std::string& reviewInfoToken) {
    launchTokens_.push_back(reviewInfoToken);
    return Answer_(launchAnswers_);
}

void ScriptedReviewManager::ReleaseAll() {
    // Moving the list out and clearing the member leaves nothing to release twice. hold_ is
    // untouched, so steps made later are parked again until HoldAnswers(false).
    auto held = std::move(held_);
    held_.clear();
    for (auto& [op, a] : held) {
        if (a.error == ReviewErrorCode::NoError)
            op.Complete(std::move(a.token));
        else
            op.Fail(a.error, MessageFor(a.error));
    }
}

}  // namespace engine

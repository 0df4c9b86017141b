#pragma once
// The store's in-app review flow: request the flow (a review-info token or an error code), then launch it
// with that token (done or an error code). Both steps are operations the caller polls once a frame.
// The desktop has no store: DesktopReviewManager answers both steps with "not available". Tests script the
// answers with ScriptedReviewManager.
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ReviewErrorCode {
    NoError = 0,
    NotAvailable,    // the platform has no review flow
    NetworkError,
    InvalidRequest,  // a launch with a token the store did not give
    InternalError,
};

// One step of the flow, shared by the store (which completes it) and the caller (who polls it).
class ReviewOperation {
public:
    // A step that has not finished yet.
    static ReviewOperation Pending();
    static ReviewOperation Succeeded(std::string token = {});
    static ReviewOperation Failed(ReviewErrorCode code, std::string message);

    bool isDone() const { return state_->done; }
    bool succeeded() const { return state_->done && state_->error == ReviewErrorCode::NoError; }
    ReviewErrorCode error() const { return state_->error; }
    const std::string& errorMessage() const { return state_->message; }
    // The review-info token of a successful request (empty for a launch).
    const std::string& token() const { return state_->token; }

    // The store's side; a finished operation does not change again.
    void Complete(std::string token = {});
    void Fail(ReviewErrorCode code, std::string message);

private:
    struct State {
        bool done = false;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        std::string message, token;
    };
    ReviewOperation() : state_(std::make_shared<State>()) {}
    std::shared_ptr<State> state_;
};

class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    virtual ReviewOperation RequestReviewFlow() = 0;
    virtual ReviewOperation LaunchReviewFlow(const std::string& reviewInfoToken) = 0;
};

class DesktopReviewManager final : public IReviewManager {
public:
    static constexpr const char* kNotAvailable = "not available";
    ReviewOperation RequestReviewFlow() override;
    ReviewOperation LaunchReviewFlow(const std::string& reviewInfoToken) override;
};

// The review manager of this platform (the desktop one here).
std::unique_ptr<IReviewManager> CreateReviewManager();

// A review manager that answers from a script. Each step takes the next scripted answer of its kind (none
// left: "not available"). With holdAnswers set the operations stay pending until ReleaseAll, so a test can
// watch a caller poll.
class ScriptedReviewManager final : public IReviewManager {
public:
    struct Answer {
        ReviewErrorCode error = ReviewErrorCode::NoError;
        std::string token;  // for a request
    };
    void ScriptRequest(Answer a) { requestAnswers_.push_back(std::move(a)); }
    void ScriptLaunch(Answer a) { launchAnswers_.push_back(std::move(a)); }
    void HoldAnswers(bool hold) { hold_ = hold; }
    // Completes every held operation with its answer, in the order they were made.
    void ReleaseAll();

    ReviewOperation RequestReviewFlow() override;
    ReviewOperation LaunchReviewFlow(const std::string& reviewInfoToken) override;

    int requestCount() const { return requests_; }
    // The tokens every launch was given, in order.
    const std::vector<std::string>& launchTokens() const { return launchTokens_; }

private:
    ReviewOperation Answer_(std::deque<Answer>& script);
    std::deque<Answer> requestAnswers_, launchAnswers_;
    std::vector<std::pair<ReviewOperation, Answer>> held_;
    bool hold_ = false;
    int requests_ = 0;
    std::vector<std::string> launchTokens_;
};

}  // namespace engine

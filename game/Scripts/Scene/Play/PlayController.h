#pragma once
// The play scene's logic: puts the chosen car in the scene and dresses it, lays out the chosen place's
// level of ten blocks, wires the home button and the two hold buttons, runs the finger hint once per
// process, and reacts to the end block (controls taken away, then the finish and the way back to the map).
#include <cstddef>
#include <vector>

#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/Database/IDatabaseService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "VehicleController.h"
#include "Source/ISceneNavigator.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"

class EndBlockView;

namespace Scene::Play {

class PlayView;

class PlayController : public engine::di::IInitializable, public engine::di::IDisposable {
public:
    using Deps = engine::Deps<PlayView*, engine::di::SignalBus*, Services::Database::IDatabaseService*,
                              Source::ISceneNavigator*, ISoundService*, IAnalyticsService*>;
    using Gear = VehicleController::Gear;

    PlayController(PlayView* view, engine::di::SignalBus* signalBus, Services::Database::IDatabaseService* databaseService,
                   Source::ISceneNavigator* sceneNavigator, ISoundService* soundService, IAnalyticsService* analyticsService)
        : _view(view),
          _signalBus(signalBus),
          _databaseService(databaseService),
          _sceneNavigator(sceneNavigator),
          _soundService(soundService),
          _analyticsService(analyticsService) {}

    void Initialize() override;
    void Dispose() override;

    void HomeButtonBehaviour();
    void ControlButtonBehaviour(Gear gear);
    void PlayerDisableControls();
    void PlayerFinishBehaviour();

    // For the scene and tests.
    VehicleController* vehicle() const { return _vehicleController; }
    EndBlockView* endBlock() const { return _endBlockView; }
    bool controlsBlocked() const { return _isControlsBlocked; }
    // The blocks laid out, in order (start, middles, end).
    const std::vector<engine::GameObject*>& blocks() const { return blocks_; }
    static bool TutorialShowed() { return _isTutorialShowed; }
    static void ResetTutorialForTests() { _isTutorialShowed = false; }

private:
    void StartTutorial();
    void TutorialDragEvent();
    void BuildLevel();

    PlayView* const _view;
    engine::di::SignalBus* const _signalBus;
    Services::Database::IDatabaseService* const _databaseService;
    Source::ISceneNavigator* const _sceneNavigator;
    ISoundService* const _soundService;
    IAnalyticsService* const _analyticsService;
    float _blockLenght = 150;
    int _blockCount = 8;
    EndBlockView* _endBlockView = nullptr;
    VehicleController* _vehicleController = nullptr;
    bool _isControlsBlocked = false;
    static inline bool _isTutorialShowed = false;
    engine::rx::Disposable _tutorialDispose;
    engine::rx::Disposable _tutorialSecondDispose;
    engine::Sequence _tutorialSequence;
    int count = 1;
    int fcount = 1;

    size_t finishListener_ = 0;
    size_t dragListener_ = 0;
    std::vector<engine::GameObject*> blocks_;
    std::vector<engine::rx::Disposable> subscriptions_;
};

}  // namespace Scene::Play

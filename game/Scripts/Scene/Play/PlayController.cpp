/*
 * Builds a playable level from the choices stored in the database and runs it until the player
 * leaves or finishes. Initialize creates the car, dresses it, lays out the blocks and reports the
 * start; later work arrives through callbacks. Pointer streams select gears through
 * ControlButtonBehaviour, while the end block calls PlayerDisableControls and then
 * PlayerFinishBehaviour. The blocked flag and the vehicle's current gear link these paths. A null
 * _vehicleController is allowed: the methods check it before use, so the level still loads without
 * a car.
 */
#include "Scripts/Scene/Play/PlayController.h"

#include <stdexcept>
#include <string>

#include "EndBlockView.h"
#include "Scripts/Infrastructure/EScene.h"
#include "Scripts/Infrastructure/ProjectConstants.h"
#include "Scripts/Scene/Play/PlayView.h"
#include "Scripts/Scene/Play/PointerRelay.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rx/Observable.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Scene::Play {

using Infrastructure::EScene;
using Infrastructure::ProjectConstants;
using Services::Database::Maps;

namespace {
// Keys of the saved start and finish numbers; renaming one would restart its numbering at 1.
constexpr const char* kStartKey = "StartMiniGames";
constexpr const char* kFinishKey = "FinishMiniGames";

// The gear gives only the sign: with a gain of 3, Backward yields -3, Forward 3 and anything else,
// Neutral included, 0.
float DriveValue(VehicleController::Gear gear, float gain) {
    switch (gear) {
        case VehicleController::Gear::Backward: return -gain;
        case VehicleController::Gear::Forward: return gain;
        default: return 0;
    }
}
}  // namespace

void PlayController::Initialize() {
    Maps map = _databaseService->SelectedMap();
    if (map == Maps::Winter && _view->snow) _view->snow->Play();
    _soundService->Background(ProjectConstants::GAME_BACKGROUND_MUSIC, 1);
    // The hint can start before the car exists, because its callbacks look at _vehicleController
    // only once the buttons are pressed. The flag is static, so a later play scene in the same
    // process skips a completed hint.
    if (!_isTutorialShowed) StartTutorial();

    // The car, under the spawn position with the template's own placement as its local one.
    auto car = _databaseService->SelectedCar();
    // With no selected car or no prefab the instance stays null; the car steps below are skipped,
    // while the buttons and the level are still set up.
    engine::GameObject* instance =
        car && car->carPrefab ? engine::Instantiate(*car->carPrefab, _view->spawnPosition->transform()) : nullptr;
    _vehicleController = instance ? instance->GetComponent<VehicleController>() : nullptr;
    if (instance) _view->SetFollowTarget(instance->GetComponent<engine::Rigidbody2D>());

    if (_view->homeButton) _view->homeButton->onClick().AddListener([this] { HomeButtonBehaviour(); });
    if (_view->confinerCameraCollider) {
        // The lambda captures this pointer copy and not the controller. Keeping the subscription
        // in subscriptions_ ties the pending timer to the controller's lifetime.
        engine::BoxCollider2D* confiner = _view->confinerCameraCollider;
        subscriptions_.push_back(engine::rx::Observable<engine::rx::Unit>::Timer(1.0).Subscribe(
            [confiner](engine::rx::Unit) { confiner->SetEnabled(false); }));
    }

    if (_view->leftButton && _view->rightButton) {
        // GetOrAdd returns the relay StartTutorial may already have put on the button, so the hint
        // and the driving controls listen to the same press stream.
        auto* left = PointerRelay::GetOrAdd(_view->leftButton->gameObject());
        auto* right = PointerRelay::GetOrAdd(_view->rightButton->gameObject());
        subscriptions_.push_back(left->down.Subscribe([this](engine::rx::Unit) { ControlButtonBehaviour(Gear::Backward); }));
        subscriptions_.push_back(left->up.Subscribe([this](engine::rx::Unit) { ControlButtonBehaviour(Gear::Neutral); }));
        subscriptions_.push_back(right->down.Subscribe([this](engine::rx::Unit) { ControlButtonBehaviour(Gear::Forward); }));
        subscriptions_.push_back(right->up.Subscribe([this](engine::rx::Unit) { ControlButtonBehaviour(Gear::Neutral); }));
    }

    if (_vehicleController) {
        // The driver, the wheels, the painted body and the stickers, through the template's own references.
        if (auto* skin = _vehicleController->SkeletonAnimation(); skin && skin->skeleton()) {
            // The skin is set before the slots are reset, so that the reset works with the chosen
            // driver's skin.
            skin->skeleton()->SetSkin(Scene::Modification::Personage::ToString(_databaseService->SelectedPersonage()));
            skin->skeleton()->SetSlotsToSetupPose();
        }
        // A choice the database does not hold yet (no painted body, no wheel picked) keeps the template's
        // own picture rather than blanking it.
        auto dressWheel = [](engine::WheelJoint2D* joint, const Services::Database::SpritePtr& sprite) {
            // The wheel's picture belongs to the body the joint connects, so the renderer is
            // looked up there and not on the joint's own object.
            if (!joint || !joint->connectedBody() || !sprite) return;
            if (auto* r = joint->connectedBody()->GetComponent<engine::SpriteRenderer>()) r->SetSprite(sprite);
        };
        dressWheel(_vehicleController->FrontWheel(), _databaseService->FrontWheel());
        dressWheel(_vehicleController->BackWheel(), _databaseService->BackWheel());
        if (auto* paint = _vehicleController->Paint(); paint && _databaseService->Paint())
            paint->SetSprite(_databaseService->Paint());
        if (engine::Transform* container = _vehicleController->SpriteContainer()) {
            // Numbers the stickers from 1 and sets their draw order: the first is Sticker#1 with
            // sorting order 2, the second Sticker#2 with order 3, so each gets a layer of its own.
            int n = 1;
            for (const auto& [pos, sprite] : _databaseService->InstalledStickers()) {
                auto* sticker = engine::GameObject::Create("Sticker#" + std::to_string(n));
                // Parented before the scale and position are set, because both are local values
                // that must count from the sticker container.
                sticker->transform()->SetParent(container, true);
                sticker->transform()->SetLocalScale({0.8f, 0.8f, 1});
                auto* r = sticker->AddComponent<engine::SpriteRenderer>();
                r->SetSortingLayerName("Car");
                r->SetSortingOrder(n + 1);
                r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
                r->SetSprite(sprite);
                sticker->transform()->SetLocalPosition({pos.x, pos.y, 0});
                ++n;
            }
        }
    }

    BuildLevel();

    // The saved value is the number of the next start: with no key, 1 is reported and 2 is saved,
    // and the next start reports 2 and saves 3. The report therefore has to come before the
    // increment.
    if (engine::Prefs::HasKey(kStartKey)) count = engine::Prefs::GetInt(kStartKey, count);
    _analyticsService->SendReport(ProjectConstants::LevelStartCount(count));
    ++count;
    engine::Prefs::SetInt(kStartKey, count);
    engine::Prefs::Save();
    _analyticsService->SendReport(ProjectConstants::LevelStartType(map));
}

// Lays out _blockCount + 2 blocks in a row: the first prefab, random picks, then the last prefab.
// With 8 middles and a length of 150, the middles stand at x 150 to 1200 and the end block at
// 1350. The start block takes the parent's position, while the others count x from 0.
void PlayController::BuildLevel() {
    const PlayView::Blocks* blocks = nullptr;
    switch (_databaseService->SelectedMap()) {
        case Maps::City: blocks = &_view->cityLocationBlocks; break;
        case Maps::Jungle: blocks = &_view->jungleLocationBlocks; break;
        case Maps::Farm: blocks = &_view->farmLocationBlocks; break;
        case Maps::Desert: blocks = &_view->desertLocationBlocks; break;
        case Maps::Castle: blocks = &_view->castleLocationBlocks; break;
        case Maps::Winter: blocks = &_view->snowLocationBlocks; break;
    }
    // Reached with null only for a map value that none of the cases covers.
    if (!blocks) throw std::out_of_range("[PlayController] No blocks for the selected place");
    const int length = static_cast<int>(blocks->size());
    engine::Transform* parent = _view->startPosition;
    for (int i = 0; i <= _blockCount + 1; ++i) {
        const engine::PrefabPtr* entry = nullptr;
        engine::Vector3 at;
        if (i == 0) {
            entry = &blocks->front();
            at = parent->position();
        } else if (i <= _blockCount) {
            // Picks start at index 1 to keep the start prefab out of the middles; the same prefab
            // can come up more than once.
            entry = &(*blocks)[static_cast<size_t>(engine::Random::Range(1, length - 1))];
            at = {_blockLenght * static_cast<float>(i), 0, 0};
        } else {
            entry = &blocks->back();
            at = {_blockLenght * static_cast<float>(_blockCount + 1), 0, 0};
        }
        engine::GameObject* block = engine::Instantiate(**entry, at, engine::Quaternion::identity(), parent);
        blocks_.push_back(block);
        // Only the end block is searched for an EndBlockView. If it has none, the pointer stays
        // null and no finish callbacks are attached.
        if (i == _blockCount + 1 && block) _endBlockView = block->GetComponent<EndBlockView>();
    }
    if (_endBlockView) {
        finishListener_ = _endBlockView->OnPlayerCollideFinish.Add([this] { PlayerFinishBehaviour(); });
        _endBlockView->OnPlayerCollideDisableControls.Add([this] { PlayerDisableControls(); });
    }
}

// A zero handle means no finish listener is attached, so clearing it makes a second call do
// nothing.
void PlayController::Dispose() {
    if (_endBlockView && finishListener_) _endBlockView->OnPlayerCollideFinish.Remove(finishListener_);
    finishListener_ = 0;
}

void PlayController::HomeButtonBehaviour() { _sceneNavigator->SwitchScene(Infrastructure::ToString(EScene::Modification)); }

// Ignores input once the end block has taken the controls, and drops a repeat of the current gear
// so that SetGearAndDrive runs only on a change.
void PlayController::ControlButtonBehaviour(Gear gear) {
    if (_isControlsBlocked || !_vehicleController) return;
    if (_vehicleController->currentGear() == gear) return;
    _vehicleController->SetGearAndDrive(gear, DriveValue(gear, _vehicleController->speedGain()));
}

// Drives the car on to the finish without the player. The flag goes up first, so later presses and
// releases are ignored. Nothing in this class lowers it again, so the buttons stay dead for this
// controller's lifetime.
void PlayController::PlayerDisableControls() {
    _isControlsBlocked = true;
    if (!_vehicleController) return;
    if (_vehicleController->currentGear() != Gear::Forward)
        _vehicleController->SetGearAndDrive(Gear::Forward, _vehicleController->speedGain());
    _vehicleController->IsStopDrag = true;
    _vehicleController->SetSpeedLimit(15);
}

// Finish numbers are saved the same way as start numbers: report first, then store the next one.
void PlayController::PlayerFinishBehaviour() {
    Maps map = _databaseService->SelectedMap();
    if (engine::Prefs::HasKey(kFinishKey)) fcount = engine::Prefs::GetInt(kFinishKey, fcount);
    _analyticsService->SendReport(ProjectConstants::LevelFinishCount(fcount));
    ++fcount;
    engine::Prefs::SetInt(kFinishKey, fcount);
    engine::Prefs::Save();
    _analyticsService->SendReport(ProjectConstants::LevelFinishType(map));
    _analyticsService->SendReport(ProjectConstants::EndGame(map));
    _soundService->PlaySound(ProjectConstants::FINISH_SOUND, {}, false, 1);
    // Sets Neutral directly, because ControlButtonBehaviour returns early once the controls are
    // blocked.
    if (_vehicleController && _vehicleController->currentGear() != Gear::Neutral)
        _vehicleController->SetGearAndDrive(Gear::Neutral, 0);
    if (_endBlockView)
        for (engine::ParticleSystem* p : _endBlockView->Fireworks())
            if (p) p->Play();
    // A timer still pending when the scene has gone is dropped with the controller's subscriptions.
    subscriptions_.push_back(engine::rx::Observable<engine::rx::Unit>::Timer(4.0).Subscribe(
        [this](engine::rx::Unit) { _sceneNavigator->SwitchScene(Infrastructure::ToString(EScene::Map)); }));
}

// Runs the hint as a chain of one-time steps, each subscribing the next: the finger waits at the
// right button, slides to the left one after a press, then sweeps upward after a press there until
// the car is dragged. Without the finger or either button it returns and leaves the flag unset.
void PlayController::StartTutorial() {
    engine::RectTransform* finger = _view->tutorialFinger;
    if (!finger || !_view->leftButton || !_view->rightButton) return;
    finger->gameObject()->SetActive(true);
    if (_view->tutorialFingerAnimation) _view->tutorialFingerAnimation->SetBool("IsClick", true);
    finger->SetLocalPosition(_view->rightButton->transform()->localPosition());
    auto* right = PointerRelay::GetOrAdd(_view->rightButton->gameObject());
    auto* left = PointerRelay::GetOrAdd(_view->leftButton->gameObject());
    _tutorialDispose = right->down.Subscribe([this, finger, left](engine::rx::Unit) {
        // The subscription is released from inside its own call: keep going on locals only.
        auto stop = std::move(_tutorialDispose);
        // Subscribed only now, so a press on the left button before the right one does not advance
        // the hint.
        _tutorialSecondDispose = left->down.Subscribe([this, finger](engine::rx::Unit) {
            if (_view->tutorialFingerAnimation) _view->tutorialFingerAnimation->SetBool("IsClick", false);
            // Disposed only at the end of the call, because this and finger are read from the
            // closure until then.
            auto stopSecond = std::move(_tutorialSecondDispose);
            finger->gameObject()->SetActive(true);
            finger->SetLocalPosition({0, 0, 0});
            _tutorialSequence = engine::Tweens::Sequence();
            _tutorialSequence.Append(engine::DOLocalMoveY(finger, 512, 1.0f)).SetLoops(-1).SetLink(finger->gameObject());
            if (_vehicleController) dragListener_ = _vehicleController->IsDragging.Add([this] { TutorialDragEvent(); });
            stopSecond.Dispose();
        });
        engine::DOLocalMove(finger, _view->leftButton->transform()->localPosition(), 1.0f).SetLink(finger->gameObject());
        stop.Dispose();
    });
}

// Ends the hint on the first drag. The flag is set only here, so leaving the scene earlier brings
// the hint back next time. Killing the sequence stops the endless finger sweep.
void PlayController::TutorialDragEvent() {
    if (_view->tutorialFinger) _view->tutorialFinger->gameObject()->SetActive(false);
    _isTutorialShowed = true;
    if (_vehicleController) _vehicleController->IsDragging.Remove(dragListener_);
    _tutorialSequence.Kill();
}

}  // namespace Scene::Play

#pragma once
// A camera looks along its transform's forward (+z) from its position, like a 2D scene's camera at z = -10
// looking at sprites at z = 0. Orthographic cameras show orthographicSize world units above and below the
// centre; perspective ones a vertical fieldOfView. Cameras render in depth order (lower first) into their
// target texture or the screen, within the normalised viewport rect.
//
// Screen points are in pixels of the target, origin bottom-left; their z is the distance in world units
// in front of the camera along its forward axis. A perspective camera given a negative z answers with the
// point that far behind it, on the line through the screen point and the camera, so mirrored through it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderPipeline;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin, direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Behaviour {
public:
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // Enabled cameras in the order they were switched on.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float f) { fieldOfView_ = f; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float n) { near_ = n; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float f) { far_ = f; }
    // Width over height: the viewport's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Clears the target to the background colour on the next render only, whatever the clear flags say
    // (a camera that accumulates starts from a clean picture).
    void ClearOnNextRender() { clearOnce_ = true; }
    bool clearPending() const { return clearOnce_; }

    // Which GameObject layers this camera draws (bit n for layer n).
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int m) { cullingMask_ = m; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // The viewport, normalised (0..1) within the target.
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    // The viewport in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The target's size in pixels (the render texture's, else the screen's).
    Vector2Int targetSize() const;

    // Camera space: x right, y up, z forward (the matrix flips z for GL, whose cameras look down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera now (outside the frame's render pass too).
    void Render();

    void OnEnable() override;
    void OnDisable() override;

    // Used by the renderer.
    void ConsumeClearOnce() { clearOnce_ = false; }
    uint64_t registrationOrder() const { return order_; }

private:
    friend class RenderPipeline;
    Vector3 CameraSpacePoint(Vector3 viewport) const;
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f, far_ = 1000.0f;
    float aspect_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    bool clearOnce_ = false;
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    std::shared_ptr<RenderTexture> target_;
    Rect rect_{0, 0, 1, 1};
    uint64_t order_ = 0;
    RenderPipeline* pipeline_ = nullptr;
};

}  // namespace engine

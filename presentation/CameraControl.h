#pragma once
#include "platform/core/Camera.h"
#include "platform/util/Math.h"

// The world is five views side by side; the camera glides between them, and jumps onto a
// selected slime, zoomed in.
class CameraController : public gg::BehaviourOf<CameraController> {
public:
    gg::Ref<gg::GameObject> SelectedS;     // holder of SlimeSelection
    gg::Ref<gg::GameObject> Cam;           // the camera's object
    gg::Vec3 target{};
    gg::Ref<gg::GameObject> CancelButton;
    static inline int CameraPosition = 0;
    gg::Ref<gg::GameObject> CasUI;          // not used
    gg::Ref<gg::GameObject> UIS;            // shown only while the camera rests at its view

    // The x of each view; any other view number leaves the camera where it is.
    static bool ViewX(int view, float& x);
    void Update() override;
    void falseUI() { if (UIS) UIS->SetActive(false); }
    static void ResetStatics() { CameraPosition = 0; }
};

// Navigation markers in the world: a tap picks a view.
class CameraMove01 : public gg::BehaviourOf<CameraMove01> {
public:
    int Position = 0;
    void OnMouseDown() override { CameraController::CameraPosition = Position; }
};
// Sends the camera to a fixed view from a tappable marker.
class CameraSet : public gg::BehaviourOf<CameraSet> {
public:
    int CameraPose = 0;
    void OnMouseDown() override { CameraController::CameraPosition = CameraPose; }
};
// Sends the camera one view onwards from a tappable marker.
class CameraMove02 : public gg::BehaviourOf<CameraMove02> {
public:
    void OnMouseDown() override { CameraController::CameraPosition = 0; }
};
// Sends the camera one view back from a tappable marker.
class CameraMove03 : public gg::BehaviourOf<CameraMove03> {
public:
    void OnMouseDown() override { CameraController::CameraPosition = 2; }
};

// The cancel button: deselects the slime and closes every item and slime panel.
class BackToCamera : public gg::BehaviourOf<BackToCamera> {
public:
    gg::Ref<gg::GameObject> Camera;  // not used
    gg::Ref<gg::GameObject> ForComponentSlimeSelection;
    void ClickCancel();
    void SetClickable();
};

// Keeps the picture 16:9 inside a screen of another shape, with black bars.
class Resolution : public gg::BehaviourOf<Resolution> {
public:
    void Awake() override;
    static gg::Rect ViewportFor(float screenWidth, float screenHeight);
};

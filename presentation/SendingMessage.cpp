/*
 * The object serves as a template: ActTheText clones it, and the clone then runs its own life
 * through Update. While SwitchMessage is true the clone heads for Target; when its timer clears
 * the flag it heads for Target2 and destroys itself there. The template itself is never moved by a
 * call.
 */
#include "presentation/SendingMessage.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/util/Smooth.h"

using namespace gg;

void SendingMessage::ActTheText(const std::string& text) {
    GameObject& self = gameObject();
    Scene* scene = self.scene();
    if (!scene) return;
    GameObject* copy = scene->Instantiate(self, self.position(), 0, self.parent());
    Instant = copy;
    copy->SetActive(true);
    if (auto* label = copy->GetComponentInChildren<Text>(true)) label->text = text;
    if (auto* m = copy->GetComponent<SendingMessage>()) {
        // Flag and timer belong to the clone, so messages sent in quick succession time out
        // independently.
        m->SwitchMessage = true;
        m->Invoke("SetFalseDF", kShowSeconds, [m] { m->SetFalseDF(); });
    }
}

void SendingMessage::Update() {
    if (OriginalDummy) Original = OriginalDummy->position();
    if (TargetDummy1) Target = TargetDummy1->position();
    if (TargetDummy2) Target2 = TargetDummy2->position();
    Vec3 goal = Target;
    if (!SwitchMessage) {
        goal = Target2;
        Vec3 p = gameObject().position();
        // Both axes must be within 0.3: offsets of 0.2 and 0.1 end the message, 0.2 and 0.5 keep
        // it moving.
        if (std::abs(p.x - Target2.x) < 0.3f && std::abs(p.y - Target2.y) < 0.3f) {
            gameObject().SetPosition(Original);
            gameObject().scene()->Destroy(&gameObject());
            return;
        }
    }
    // While paused the game's clock stands; the pause interface moves at its own frame pace.
    const float dt = Application::paused ? 1.0f / 60 : Time::deltaTime;
    const Vec3 p = gameObject().position();
    const Point2 next = SmoothStep2({p.x, p.y}, {goal.x, goal.y}, 0.05f, dt);
    gameObject().SetPosition(Vec3{next.x, next.y, 0});
}

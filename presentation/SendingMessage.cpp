#include "presentation/SendingMessage.h"

#include <cmath>

#include "presentation/Motion.h"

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
        m->SwitchMessage = true;
        m->Invoke("SetFalseDF", 1.5, [m] { m->SetFalseDF(); });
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
        if (std::abs(p.x - Target2.x) < 0.3f && std::abs(p.y - Target2.y) < 0.3f) {
            gameObject().SetPosition(Original);
            gameObject().scene()->Destroy(&gameObject());
            return;
        }
    }
    SmoothMove(gameObject(), goal.xy(), 0.05f, true);
}

// Money and diamonds in the game scene: their limits hold from the first frame, and both amounts
// are on screen on every view.
#include <gtest/gtest.h>

#include <limits>

#include "economy/MoneyUnitControl.h"
#include "platform/core/Camera.h"
#include "platform/core/Graphics.h"
#include "presentation/CameraControl.h"
#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "tests/game/GameScene.h"

using namespace gg;

namespace {

struct Currency : gametest::GameScene {
    // A missing object or a missing Text gives a readable "(no ...)" string, so a comparison fails
    // with the name in its message instead of dereferencing null.
    std::string textOf(const char* name) const {
        GameObject* o = find(name);
        auto* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no " + std::string(name) + ")";
    }
};

TEST_F(Currency, ASaveAboveTheLimitsComesDownInTheFirstFrame) {
    // Both amounts lie just over what may be shown: this money would read 100,000,000 B against a
    // limit of 99,999,999 B, and the diamonds are one above 9,999,999.
    PlayerInfor::Money = 100000000000000000;
    PlayerInfor::Diamond = 10000000;
    find("SaveSystem")->GetComponent<SaveButtonForExample>()->OnClickSaveButton();

    reload();
    frames(1);
    EXPECT_EQ(PlayerInfor::Money, maxValueController::MaxMoney);
    EXPECT_EQ(PlayerInfor::Diamond, maxValueController::MaxDia);
    // The labels are checked one frame later than the amounts, so a text written before the limit
    // was applied has a frame to catch up.
    frames(1);
    EXPECT_EQ(textOf("MoneyText"), "99,999,999 B");
    EXPECT_EQ(textOf("DiamondText"), "9999999");
}

TEST_F(Currency, AmountsOverTheLimitsComeDownTheNextFrameAndNoneBelow) {
    struct Case { std::int64_t money, moneyAfter; int diamonds, diamondsAfter; };
    // The first row sits exactly on both limits and must stay there; the second starts from the
    // largest values the two types can hold.
    const Case cases[] = {
        {maxValueController::MaxMoney, maxValueController::MaxMoney, maxValueController::MaxDia, maxValueController::MaxDia},
        {std::numeric_limits<std::int64_t>::max(), maxValueController::MaxMoney, std::numeric_limits<int>::max(), maxValueController::MaxDia},
        {-5, -5, -5, -5},  // no lower limit
    };
    for (const Case& c : cases) {
        PlayerInfor::Money = c.money;
        PlayerInfor::Diamond = c.diamonds;
        frames(1);
        EXPECT_EQ(PlayerInfor::Money, c.moneyAfter) << c.money;
        EXPECT_EQ(PlayerInfor::Diamond, c.diamondsAfter) << c.diamonds;
    }
}

// Whether an interface element lies wholly inside the view.
bool OnScreen(GameObject& o) {
    auto* g = o.GetComponent<Graphic>();
    if (!g || !o.activeInHierarchy() || !Camera::main) return false;
    // Two opposite corners are enough as long as the rectangle is neither rotated nor mirrored on
    // screen. Touching the edge of the view still counts as inside.
    Rect r = g->WorldRect();
    Vec2 a = Camera::main->WorldToScreen({r.x, r.y}), b = Camera::main->WorldToScreen({r.x + r.w, r.y + r.h});
    return a.x >= 0 && a.y >= 0 && b.x <= View::width && b.y <= View::height;
}

TEST_F(Currency, MoneyAndDiamondsShowSideBySideOnEveryView) {
    PlayerInfor::Money = 123456;
    PlayerInfor::Diamond = 1234567;
    for (int view = 0; view < 5; ++view) {
        CameraController::CameraPosition = view;
        // Two seconds let the change of view finish before positions are measured.
        seconds(2);
        for (const char* name : {"CoinICon2", "MoneyText", "DiamondIcon", "DiamondText"})
            EXPECT_TRUE(OnScreen(*find(name))) << name << " on view " << view;
        EXPECT_EQ(textOf("MoneyText"), "123.46k");
        EXPECT_EQ(textOf("DiamondText"), "1234567") << "plain decimal, not grouped";
        // The components keep the exact amount; only the money text is rounded, from 123.456 to
        // 123.46 thousand.
        EXPECT_EQ(find("MoneyText")->GetComponent<Money>()->MoneyC, 123456);
        EXPECT_EQ(find("DiamondText")->GetComponent<Diamond>()->Diamon, 1234567);
    }
}

}  // namespace

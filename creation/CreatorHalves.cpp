/*
 * Moves one creator half by a frame counter that picks its goal: the bob point, the rest position
 * or the closed point. A running creation overrides the bob, and the counter then leads the half
 * back to rest before bobbing resumes.
 */
#include "creation/CreatorHalves.h"

#include <cmath>

#include "battle/ButtonStartBattle.h"
#include "creation/ScripCreate.h"
#include "items/DetailSwitches.h"
#include "items/Inventories.h"
#include "platform/core/Graphics.h"
#include "platform/physics/Physics.h"
#include "presentation/CameraControl.h"
#include "presentation/InventoryPanel.h"
#include "presentation/Motion.h"

using namespace gg;

void CreatorHalf::Start() {
    Original = gameObject().position();
    target = Original + Vec3{0, 0.5f * towards_, 0};
    PlaceHereWhenCreate = Original + Vec3{0, 1.05f * towards_, 0};
}

void CreatorHalf::Update() {
    if (ScripCreate::IsCreation) {
        SmoothMove(gameObject(), PlaceHereWhenCreate.xy(), 0.1f);
        if (auto* a = GetComponent<Animator>()) a->SetBool("Creating", true);
        // Once the creation ends, counting on from 2001 gives the return frames 2002 to 2301, then
        // 0 restarts the bob.
        i = 2001;
        return;
    }
    ++i;
    if (i <= 500) {
        SmoothMove(gameObject(), target.xy(), 0.5f);
        return;
    }
    SmoothMove(gameObject(), Original.xy(), 0.5f);
    if (i >= 1001 && i <= 1999) i = 0;
    if (i >= 2001) {
        SmoothMove(gameObject(), Original.xy(), 0.1f);
        if (i >= 2301) i = 0;
    }
}

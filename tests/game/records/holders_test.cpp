/*
 * Small scenes are built and stepped frame by frame to check that the static slime count follows
 * the parent's children and that each database publishes itself through its static instance.
 */
#include <gtest/gtest.h>

#include "records/Holders.h"

namespace {

TEST(Holders, SlimeCountFollowsTheSlimeParentsChildren) {
    gg::Scene scene;
    auto* parent = scene.CreateObject("Slimes");
    parent->AddComponent<SlimeDB>();
    for (int i = 0; i < 3; ++i) scene.CreateObject("slime", parent);
    // AmountOfSlime is static and outlives a scene, so the reset precedes the frame whose count is
    // checked.
    SlimeDB::ResetStatics();
    scene.Finish();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(SlimeDB::AmountOfSlime, 3);
    scene.Destroy(parent->child(0));
    scene.Frame(1.0f / 60);  // the destroyed slime still counts in the frame it is destroyed
    scene.Frame(1.0f / 60);
    EXPECT_EQ(SlimeDB::AmountOfSlime, 2);
}

TEST(Holders, DatabasesRegisterThemselvesWhenFirstActive) {
    gg::Scene scene;
    auto* c = scene.CreateObject("cores")->AddComponent<CoreDatabase>();
    auto* s = scene.CreateObject("slimes")->AddComponent<SlimeDatabase>();
    scene.Finish();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(CoreDatabase::instance, c);
    EXPECT_EQ(SlimeDatabase::instance, s);
}

}  // namespace

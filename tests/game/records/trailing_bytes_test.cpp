// A save file with bytes after its message-end record: the game reads it as other readers do,
// instead of setting it aside and starting a new game.
#include <gtest/gtest.h>

#include <fstream>

#include "records/Records.h"
#include "records/SaveButtonForExample.h"
#include "tests/game/GameScene.h"

namespace {

struct SaveFileBytes : gametest::GameScene {};

TEST_F(SaveFileBytes, BytesAfterTheMessageEndDoNotLoseTheProgress) {
    PlayerInfor::Money = 4242;
    PlayerInfor::Stage = 7;
    find("SaveSystem")->GetComponent<SaveButtonForExample>()->OnClickSaveButton();
    {
        std::ofstream out(GamePaths::SaveFile(), std::ios::binary | std::ios::app);
        out << std::string("\0\x0b padding left by another tool", 30);
    }
    reload();
    frames(2);
    EXPECT_EQ(PlayerInfor::Money, 4242);
    EXPECT_EQ(PlayerInfor::Stage, 7);
    for (const auto& f : std::filesystem::directory_iterator(GamePaths::dataDir))
        EXPECT_EQ(f.path().filename().string().find("unreadable"), std::string::npos) << f.path() << " was set aside";
}

}  // namespace

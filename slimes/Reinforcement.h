#pragma once
// Buying growth: levelling a slime up (always succeeds) and reinforcing a core or a piece of
// equipment (succeeds by chance; a failure destroys the item). One behaviour on the confirm
// controls carries out all three and tells the result by message and sound.

#include "platform/core/Scene.h"
#include "records/Records.h"

class ButtonConfirmCoreUpgrade : public gg::BehaviourOf<ButtonConfirmCoreUpgrade> {
public:
    gg::Ref<gg::GameObject> selectedItem;  // holder of the item selection
    gg::Ref<gg::GameObject> SS;            // holder of SlimeSelection
    CoreRef CoreS;                         // the core of the current attempt
    gg::Ref<gg::GameObject> PlayerData;    // "PlayerDatabase", looked up at each attempt; not read
    EquipmentRef Equip;                    // the equipment of the current attempt
    bool FOS = false;                      // the last attempt succeeded
    gg::Ref<gg::GameObject> Message;       // message template (SendingMessage)
    gg::Ref<gg::GameObject> SoundDB;       // "SoundSources"

    // The selected slime's level for its PriceToLevelUP; no level limit here (the status panel
    // disables its control at the top level).
    void ClickLevelUpSlime();

private:
    void Say(const char* text);
};

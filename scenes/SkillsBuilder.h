#pragma once
#include "platform/core/Scene.h"
#include "scenes/Content.h"

class SkillDatabase;

// The castle skills: "SelectedSkill" with the seven skills (base values from skills.json, the
// new game's levels), the skill bar "SkillBar" on "Canvas" (buttons "SkillButton0".."SkillButton6"
// in skill order, shown while a battle runs) and the shield drawn over "GateWayMain".
// Needs the presentation's "Canvas" and "SoundSources", the castle and "CasUICOPY".
void BuildSkills(gg::Scene& scene);

// The skills' base values, names and pictures from a content file; entries name their kind and
// may come in any order. Problems go to the file (ContentFile::Finish throws them).
void LoadSkillContent(SkillDatabase& db, ContentFile& file);

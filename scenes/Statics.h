#pragma once
// Every static field of the game back to its initial value: run when a scene loads.
void ResetGameStatics();
// Points the rules' hooks at the aids that listen to them; part of the reset.
void HookPlayerAids();

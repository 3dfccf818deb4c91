#pragma once
// Every static field of the game back to its initial value: run when a scene loads.
void ResetGameStatics();

#pragma once
#include "platform/core/Scene.h"

// Work in the mine: the mine face "W1", the delivery cart "PN" with its pay texts, the money
// text templates ("MoneyNotificationStore") and the work panel. Runs after the roster and the
// shooting builders.
void BuildWork(gg::Scene& scene);

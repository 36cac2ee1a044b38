#pragma once
// The sound effects of a played action, by the events that call for them: the drop
// ("putdown_block"), each match pass that removes cells ("crush01" .. "crush06" by the step's
// combo, "crush_colour" when a group held a rainbow cell), the new line after a step that used up
// its offer ("new_line") and a revival ("revive"). The board's playback plays SoundOf at each
// event; the simulator lists them all with StepSounds.
#include <string>
#include <vector>

#include "board/rules/Events.h"

// The sound of event `index` of `events`, or empty for none.
std::string SoundOf(const rules::Events& events, size_t index);
// Every sound of the action, in order.
void StepSounds(const rules::Events& events, std::vector<std::string>& out);

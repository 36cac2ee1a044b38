/*
 * Maps the events of one action to sound names, one event at a time or the whole list in order.
 */
#include "board/StepSounds.h"

#include <algorithm>

std::string SoundOf(const rules::Events& events, size_t index) {
    const rules::Event& e = events.list[index];
    switch (e.kind) {
        case rules::EventKind::PieceDropped: return "putdown_block";
        case rules::EventKind::PassRemoved:
            if (e.value < 0) return {};
            if (e.value == 1) return "crush_colour";
            // The cap keeps the name within "crush06": a combo of 9 gives the same sound as 6.
            return "crush0" + std::to_string(std::min(e.combo, 6));
        case rules::EventKind::OfferDealt: {
            // The offer dealt at the end of a step that used up the last one comes with its line.
            if (e.value != rules::kDealt) return {};
            // Only earlier events count, so an offer dealt before any step has ended stays silent.
            for (size_t i = 0; i < index; ++i)
                if (events.list[i].kind == rules::EventKind::StepEnded) return "new_line";
            return {};
        }
        case rules::EventKind::RowsCleared: return "revive";
        default: return {};
    }
}

// Appends to `out` without clearing it; silent events add nothing.
void StepSounds(const rules::Events& events, std::vector<std::string>& out) {
    for (size_t i = 0; i < events.list.size(); ++i)
        if (std::string s = SoundOf(events, i); !s.empty()) out.push_back(std::move(s));
}

#pragma once
// What the platform's managers ask of the game above them. There is one set,
// `VektaFramework::platformHooks`, filled by the player record's manager when it starts
// (record/GameDataManager.cpp) and emptied when the world is reset. Each hook runs on the game
// thread and only answers; an empty hook gives the default said at it.
#include <functional>

namespace VektaFramework {

struct PlatformHooks {
    // Whether the player has bought the advert removal, asked before an advert is shown. It must
    // not show or hide adverts. Empty: adverts are not removed.
    std::function<bool()> advertsRemoved;
};

inline PlatformHooks platformHooks;

}  // namespace VektaFramework

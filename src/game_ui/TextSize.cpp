/*
 * Picks the text size in percent, a valid launch option before the player record and 100 when
 * neither gives one, and hands it to the engine as a factor.
 */
#include "game_ui/TextSize.h"

#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "record/GameDataManager.h"

namespace TextSize {

int Percent() {
    const std::string option = engine::Application::launchOption("text-size");
    if (!option.empty()) {
        // A value that IsTextSize rejects is not an error: the record decides instead.
        const int p = std::atoi(option.c_str());
        if (GameData::IsTextSize(p)) return p;
    }
    if (GameDataManager::HasInstance() && GameDataManager::Instance()->data)
        return GameData::IsTextSize(GameDataManager::Instance()->data->textSize) ? GameDataManager::Instance()->data->textSize
                                                                                 : 100;
    return 100;
}

void Apply() { engine::Text::SetTextScale(static_cast<float>(Percent()) / 100.0f); }

}  // namespace TextSize

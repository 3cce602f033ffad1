/*
 * Builds the game server settings from a JSON text resource. Load starts with a default object and
 * lets the JSON reader write into it through the names listed in Fields, so the defaults are what
 * a field holds until the text replaces it.
 */
#include "game/server/GameServerSettings.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

const engine::FieldList<GameServerSettings>& GameServerSettings::Fields() {
    static const auto list = engine::FieldList<GameServerSettings>()
                                 .Add("baseUrl", &GameServerSettings::baseUrl)
                                 .Add("timeoutMilliseconds", &GameServerSettings::timeoutMilliseconds)
                                 .Add("forceOffline", &GameServerSettings::forceOffline);
    return list;
}

GameServerSettings GameServerSettings::Load() {
    GameServerSettings settings;
    auto file = engine::Resources::Load<engine::TextAsset>("Settings/GameServer");
    if (!file) {
        engine::Log::Warning("Settings/GameServer is missing; the game server client keeps its defaults");
        return settings;
    }
    if (!engine::JsonUtility::FromJsonOverwrite(file->text, settings)) {
        engine::Log::Warning("Settings/GameServer is not readable; the game server client keeps its defaults");
        // Returns a new object instead of settings, so nothing a failed read may already have
        // written gets out.
        return GameServerSettings{};
    }
    return settings;
}

/*
 * Gives Resources a loader for each of five asset kinds and reads picture sizes straight from PNG
 * headers. RegisterEngineAssetKinds ties a kind name and its file extensions to a loader, which
 * receives the file found and the asset path asked for. The loaders for JSON kinds read the text,
 * parse it under the last segment of the path and give null when either step fails. Sprites may
 * combine a sidecar with a picture, and tiles go back through Resources for the sprite they name.
 */
#include "engine/assets/EngineAssets.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileAsset.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Asset names drop the folder: "ui/icons/coin" gives "coin", and a path without a slash is
// returned whole.
std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "<dir>/<name>.png" and "<dir>/<name>.sprite.json" describe one sprite; either may be alone.
std::shared_ptr<Sprite> LoadSprite(const fs::path& file, std::string_view path) {
    std::string fileName = file.filename().string();
    // The sidecar ending is cut by its 12 characters because stem() removes just the last
    // extension: "coin.sprite.json" would become "coin.sprite", and neither sibling path below
    // would match.
    std::string stem = fileName.ends_with(".sprite.json") ? fileName.substr(0, fileName.size() - 12)
                                                          : file.stem().string();
    fs::path png = file.parent_path() / (stem + ".png");
    fs::path meta = file.parent_path() / (stem + ".sprite.json");
    std::string name = LastSegment(path);

    Sprite sprite;
    sprite.name = name;
    // With an error code, exists() answers false instead of throwing when the file system reports
    // an error, so such a file counts as absent.
    std::error_code error;
    // A sidecar usually states only pivot, pixels per unit and border; a side it leaves out is the picture's.
    bool sidecarWidth = false;
    bool sidecarHeight = false;
    if (fs::exists(meta, error)) {
        auto text = Resources::ReadText(meta);
        if (!text) {
            return nullptr;
        }
        auto parsed = ParseSpriteJson(name, *text);
        if (!parsed) {
            Log::Error("Sprite {}: bad {}", path, meta.string());
            return nullptr;
        }
        sprite = *parsed;
        // The text is parsed a second time because the parsed Sprite doesn't tell a stated size
        // from a default one. This parse doesn't throw: bad text gives a discarded value, which is
        // not an object, so both flags stay false.
        const nlohmann::json fields = nlohmann::json::parse(*text, nullptr, false);
        sidecarWidth = fields.is_object() && fields.contains("width");
        sidecarHeight = fields.is_object() && fields.contains("height");
    }
    if (fs::exists(png, error)) {
        int width = 0;
        int height = 0;
        if (ReadPngSize(png.string().c_str(), width, height)) {
            // Each side is decided alone: a sidecar stating just width 64 beside a 128 by 32
            // picture gives a sprite of 64 by 32.
            if (!sidecarWidth) {
                sprite.sizePixels.x = static_cast<float>(width);
            }
            if (!sidecarHeight) {
                sprite.sizePixels.y = static_cast<float>(height);
            }
            sprite.imagePath = png.string();
        } else {
            // A bad picture is not fatal: the sprite is still returned, with whatever the sidecar
            // set and no image path from here.
            Log::Warning("Sprite {}: {} is not a readable PNG; loaded without a picture", path, png.string());
        }
    }
    return std::make_shared<Sprite>(std::move(sprite));
}

std::shared_ptr<TileAsset> LoadTile(const fs::path& file, std::string_view path) {
    auto text = Resources::ReadText(file);
    if (!text) {
        return nullptr;
    }
    auto tile = ParseTileAssetJson(LastSegment(path), *text);
    if (!tile) {
        return nullptr;
    }
    // The sprite is loaded as an asset of its own, so the "sprite" kind has to be registered by
    // the time a tile loads. The result is not checked: a tile is returned even when its sprite
    // comes back null.
    if (!tile->spriteName.empty()) {
        tile->sprite = Resources::Load<Sprite>(tile->spriteName);
    }
    return std::make_shared<TileAsset>(std::move(*tile));
}

} // namespace

bool ReadPngSize(const char* path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. A shorter file fails the read.
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header.data(), signature, 8) != 0 || std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    // PNG stores integers with the high byte first, so bytes 0, 0, 1, 0 give 256. Each byte is
    // widened before the shift, since a plain int could overflow when the top byte is shifted by
    // 24.
    auto be32 = [&](size_t at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    uint32_t w = be32(16);
    uint32_t h = be32(20);
    // Sides from 1 to 32768 pass. The check comes before the outputs are written, so a refused
    // file leaves the caller's width and height as they were, and the casts to int cannot
    // overflow.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void RegisterEngineAssetKinds() {
    Resources::RegisterKind<Sprite>("sprite", {".sprite.json", ".png"}, LoadSprite);
    Resources::RegisterKind<TileAsset>("tile", {".tile.json"}, LoadTile);
    Resources::RegisterKind<AudioClip>("audio", {".ogg", ".wav"}, [](const fs::path& file, std::string_view) {
        return AudioClip::FromFile(file.string());
    });
    Resources::RegisterKind<Material>("material", {".mat.json"}, [](const fs::path& file, std::string_view path) {
        auto text = Resources::ReadText(file);
        // A failed read and a failed parse both end as an empty optional, so the loader has one
        // null case to answer.
        std::optional<Material> material = text ? ParseMaterialJson(LastSegment(path), *text) : std::nullopt;
        return material ? std::make_shared<Material>(std::move(*material)) : nullptr;
    });
    Resources::RegisterKind<AnimatorController>("animator", {".anim.json"}, [](const fs::path& file,
                                                                               std::string_view path) {
        auto text = Resources::ReadText(file);
        return text ? AnimatorController::Parse(LastSegment(path), *text) : nullptr;
    });
}

} // namespace engine

#pragma once

namespace engine {

// Registers the engine's own asset kinds with Resources (sprites, tiles, materials; audio, animator controllers and
// object templates register theirs in the same call). Called by Engine::Initialize; safe to call again.
void RegisterEngineAssetKinds();

// Width and height of a PNG file from its header, without decoding the picture.
bool ReadPngSize(const char* path, int& width, int& height);

} // namespace engine

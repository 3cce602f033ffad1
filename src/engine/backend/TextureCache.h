#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// Textures of the window's renderer by key (a sprite's picture path, a label's look): made on first use and kept.
// A key whose making failed keeps its empty handle, so a missing file is tried and reported once, not every frame.
// Entries can also be dropped when a number of frames passed without a use (labels whose text changed).
template <class Handle> class TextureCache {
public:
    explicit TextureCache(std::function<void(Handle&)> releaseHandle) : release(std::move(releaseHandle)) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The key's handle, made by make() the first time the key is asked for.
    template <class Make> Handle& Get(const std::string& key, Make&& make) {
        auto found = entries.find(key);
        if (found == entries.end()) {
            found = entries.emplace(key, Entry{make(), frame}).first;
        }
        found->second.lastUsed = frame;
        return found->second.handle;
    }
    bool Contains(const std::string& key) const { return entries.contains(key); }
    size_t Size() const { return entries.size(); }

    void NextFrame() { ++frame; }
    // Releases the entries not asked for in the last `frames` frames (0: not in this one).
    void DropUnusedFor(uint64_t frames) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (frame - it->second.lastUsed > frames) {
                release(it->second.handle);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Clear() {
        for (auto& [key, entry] : entries) {
            release(entry.handle);
        }
        entries.clear();
    }

private:
    struct Entry {
        Handle handle;
        uint64_t lastUsed;
    };
    std::function<void(Handle&)> release;
    std::unordered_map<std::string, Entry> entries;
    uint64_t frame = 0;
};

} // namespace engine

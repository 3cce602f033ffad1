#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A sound as the game knows it: a name and how long it plays. Headless runs need only that; the window
// backend also gets the file path to decode and play.
class AudioClip {
public:
    // Reads the length from a .wav header, or from an Ogg Vorbis stream's headers (last granule position over
    // the sample rate); the kind is told by the bytes, not the extension. A file it cannot read that way still
    // gives a clip named after the file, with length 0 and a warning. Null, with a warning, only when the file
    // cannot be opened.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);
    // The same from bytes already in memory; name is the clip's name.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes);
    static std::shared_ptr<AudioClip> Make(std::string name, float lengthSeconds, int channels = 1,
                                           int frequency = 44100);

    const std::string& Name() const { return name; }
    float Length() const { return length; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    int64_t Samples() const { return samples; }      // per channel
    const std::string& Path() const { return path; } // empty for clips not read from a file

private:
    std::string name;
    std::string path;
    float length = 0;
    int channels = 0;
    int frequency = 0;
    int64_t samples = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

#pragma once

#include "engine/core/Random.h"
#include "engine/core/SystemRandom.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class FBPictureType { Normal = 0, Large = 1, Square = 2 };

// The in-house framework's static helpers.
class QVMisc {
public:
    static std::string EncodeBase64(std::string_view text);
    // Undecodable text gives the empty text (and a warning) rather than an exception.
    static std::string DecodeBase64(std::string_view text);
    static std::vector<uint8_t> StringToByte(std::string_view str);
    static std::string ByteToString(const std::vector<uint8_t>& bytes);
    static std::string byte2Hex(const std::vector<uint8_t>& bytes);
    // Odd length or a non-hex pair gives no bytes (and a warning).
    static std::vector<uint8_t> hex2Byte(std::string_view hex);
    static std::string EncodeNonAsciiCharacters(std::string_view value);
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);
    static std::string ToOrdinal(int num);
    static std::string GetOrdinalSuffix(int num);
    static std::string ToTimeString(int64_t ss);
    static std::string ToNumberString(int64_t num);
    static bool IsLatinString(std::string_view str);
    static int RandomRange(int min, int max);
    static int SafeRandom();
    static bool BetweenInt(int target, int min, int max, bool includeMin, bool includeMax);
    static std::string GetFacebookPictureURL(std::string_view userid, FBPictureType type);
    static std::string GetFacebookPictureURL(int64_t userid, FBPictureType type);
    static void SetGraphHost(std::string host);
    // Paths are relative to the player's data folder; anything that would leave it is refused.
    static int64_t GetFileSize(std::string_view path);
    static void RemoveDirecotry(std::string_view path);
    static void RemoveFile(std::string_view path);

    template <class T> static void Shuffle(std::vector<T>& array) {
        engine::SystemRandom random;
        for (size_t n = array.size(); n >= 2; --n) {
            size_t k = static_cast<size_t>(random.Next(static_cast<int32_t>(n)));
            std::swap(array[n - 1], array[k]);
        }
    }

    // A new list in random order. Repeated elements are kept as often as they occur: drawing positions rather
    // than values, so a list with equal elements still ends.
    template <class T> static std::vector<T> ShuffleList(const std::vector<T>& list) {
        std::vector<T> result;
        std::vector<bool> taken(list.size(), false);
        result.reserve(list.size());
        while (result.size() < list.size()) {
            int index = engine::Random::Range(0, static_cast<int>(list.size()));
            if (!taken[static_cast<size_t>(index)]) {
                taken[static_cast<size_t>(index)] = true;
                result.push_back(list[static_cast<size_t>(index)]);
            }
        }
        return result;
    }

    template <class T> static std::vector<T>& ShuffleListObject(std::vector<T>& list) {
        if (list.empty()) {
            return list;
        }
        for (size_t i = 0; i < list.size() * 10; ++i) {
            std::swap(list[0], list[static_cast<size_t>(SafeRandom()) % list.size()]);
        }
        return list;
    }
};

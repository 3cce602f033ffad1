/*
 * Gathers stateless conversions between text, bytes, hexadecimal, escapes and display numbers,
 * together with random draws, picture URLs and file operations. The one piece of shared state is
 * the host name used in picture URLs, which a runtime reset puts back to its default. The file
 * operations first pass their path through InsideDataFolder and do nothing when it answers with an
 * empty path. Malformed Base64 or hexadecimal input gives an empty result, not an exception.
 */
#include "foundation/framework/QVMisc.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "engine/text/TextEncoding.h"
#include "engine/time/Clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kDefaultGraphHost = "graph.social.example";

std::string graphHost = kDefaultGraphHost;

// The constant exists for its initialiser, which registers the reset during static initialisation.
// Without it a host set in one run would carry over into the next run in the same process.
const bool registered = engine::Runtime::RegisterReset("QVMisc", [] { graphHost = kDefaultGraphHost; });

// Resolves a path inside the player's data folder; empty when it would reach outside.
std::filesystem::path InsideDataFolder(std::string_view path) {
    namespace fs = std::filesystem;
    const std::string& root = engine::Application::PersistentDataPath();
    if (root.empty()) {
        engine::Log::Warning("QVMisc: no data folder for '{}'", path);
        return {};
    }
    // Both paths are made canonical before they are compared, so "..", "." and symbolic links are
    // resolved first. The weak form also accepts a path whose last parts do not exist yet.
    fs::path base = fs::weakly_canonical(fs::path(root));
    fs::path candidate = fs::path(path);
    fs::path full = fs::weakly_canonical(candidate.is_absolute() ? candidate : base / candidate);
    // Compares whole path components, not characters: with base /data/app, the path /data/app2/x
    // differs at the component "app2" and is refused, although it starts with the same text.
    // Reaching the end of base means the target is the folder or lies below it; fullIt at the end
    // singles out the folder itself.
    auto [baseEnd, fullIt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (baseEnd != base.end() || fullIt == full.end()) {
        // The data folder itself is never a target either: removing it would erase the player's save.
        engine::Log::Warning("QVMisc: refused '{}' outside the data folder", path);
        return {};
    }
    return full;
}

// Gives 0 to 15 for a digit in either letter case and -1 for anything else, so callers must test
// the sign before using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string QVMisc::EncodeBase64(std::string_view text) { return engine::TextEncoding::Base64Encode(text); }

std::string QVMisc::DecodeBase64(std::string_view text) {
    auto bytes = engine::TextEncoding::Base64Decode(text);
    if (!bytes) {
        engine::Log::Warning("QVMisc.DecodeBase64: not Base64 text");
        return {};
    }
    return *bytes;
}

std::vector<uint8_t> QVMisc::StringToByte(std::string_view str) { return {str.begin(), str.end()}; }

std::string QVMisc::ByteToString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Writes two upper-case digits per byte, zero-padded, so that hex2Byte can split the text into
// pairs again: 10 becomes "0A".
std::string QVMisc::byte2Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += fmt::format("{:02X}", b);
    }
    return out;
}

std::vector<uint8_t> QVMisc::hex2Byte(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        engine::Log::Warning("QVMisc.hex2Byte: odd length {}", hex.size());
        return {};
    }
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexValue(hex[i]);
        int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            engine::Log::Warning("QVMisc.hex2Byte: '{}' is not hexadecimal", hex.substr(i, 2));
            return {};
        }
        // The first digit is the high half: "3F" gives 3 * 16 + 15 = 63.
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string QVMisc::EncodeNonAsciiCharacters(std::string_view value) {
    std::u16string units = engine::TextEncoding::Utf8ToUtf16(value);
    std::u16string out;
    for (char16_t unit : units) {
        if (unit >= 128) {
            std::string escaped = fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
            out.append(escaped.begin(), escaped.end());
        } else {
            out.push_back(unit);
        }
    }
    return engine::TextEncoding::Utf16ToUtf8(out);
}

// Collects UTF-16 units and converts them at the end, so two neighbouring surrogate escapes join
// into one character again.
std::string QVMisc::DecodeEncodedNonAsciiCharacters(std::string_view value) {
    std::u16string units = engine::TextEncoding::Utf8ToUtf16(value);
    std::u16string out;
    for (size_t i = 0; i < units.size(); ++i) {
        // An escape takes six units, so the last one, at i + 5, must exist; a shorter tail is
        // copied as it stands.
        if (units[i] == u'\\' && i + 5 < units.size() && units[i + 1] == u'u') {
            int number = 0;
            bool hex = true;
            bool alnum = true;
            for (size_t k = 2; k < 6; ++k) {
                char16_t c = units[i + k];
                if (c >= 128 || !std::isalnum(static_cast<int>(c))) {
                    alnum = false;
                    break;
                }
                int v = HexValue(static_cast<char>(c));
                if (v < 0) {
                    hex = false;
                } else {
                    number = number * 16 + v;
                }
            }
            // Four letters or digits that are not all hex digits are left as written.
            if (alnum && hex) {
                out.push_back(static_cast<char16_t>(number));
                // Skips five units and the loop's own increment takes the sixth.
                i += 5;
                continue;
            }
        }
        out.push_back(units[i]);
    }
    return engine::TextEncoding::Utf16ToUtf8(out);
}

std::string QVMisc::GetOrdinalSuffix(int num) {
    if (num < 0) {
        return "";
    }
    int lastTwo = num % 100;
    // 11, 12 and 13 take "th" despite their last digit, in every hundred: 111 gives "th", while
    // 121 has 21 as its last two digits and gives "st".
    if (lastTwo >= 11 && lastTwo <= 13) {
        return "th";
    }
    switch (num % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

std::string QVMisc::ToOrdinal(int num) {
    if (num < 0) {
        return std::to_string(num);
    }
    return std::to_string(num) + GetOrdinalSuffix(num);
}

std::string QVMisc::ToTimeString(int64_t ss) {
    // A countdown that ran past its end reads 00:00:00 rather than a negative clock.
    ss = std::max<int64_t>(ss, 0);
    // Hours are not wrapped into days and may grow past two digits: 3725 reads 01:02:05 and 90000
    // reads 25:00:00.
    return fmt::format("{:02}:{:02}:{:02}", ss / 3600, (ss % 3600) / 60, ss % 60);
}

std::string QVMisc::ToNumberString(int64_t num) { return engine::Format::ToString(num, "#,##0"); }

bool QVMisc::IsLatinString(std::string_view str) {
    for (char c : str) {
        if (static_cast<unsigned char>(c) >= 128) {
            return false;
        }
    }
    return true;
}

int QVMisc::RandomRange(int min, int max) {
    engine::SystemRandom random;
    return random.Next(min, max);
}

int QVMisc::SafeRandom() {
    engine::SystemRandom random;
    int64_t a = random.Next();
    int64_t b = random.Next();
    int64_t c = random.Next();
    // Two equal draws in a row are taken as a sign of a stuck generator; in that case the clock's
    // milliseconds are mixed into a further draw. Either way the result stays below one million.
    if (a != b) {
        return static_cast<int>(c % 1000000);
    }
    int64_t d = random.Next();
    // 64-bit sum: d may be near the top of the int range.
    return static_cast<int>((d + engine::Clock::Now().Millisecond()) % 1000000);
}

// Each bound has its own flag, so with min equal to max a match needs both flags set.
bool QVMisc::BetweenInt(int target, int min, int max, bool includeMin, bool includeMax) {
    bool aboveMin = includeMin ? target >= min : target > min;
    bool belowMax = includeMax ? target <= max : target < max;
    return aboveMin && belowMax;
}

void QVMisc::SetGraphHost(std::string host) { graphHost = std::move(host); }

std::string QVMisc::GetFacebookPictureURL(std::string_view userid, FBPictureType type) {
    // Indexed by the enum's number, so the order must follow FBPictureType: Square = 2 picks the
    // third name.
    static constexpr const char* names[] = {"Normal", "Large", "Square"};
    return fmt::format("http://{}/{}/picture?type={}", graphHost, userid, names[static_cast<int>(type)]);
}

std::string QVMisc::GetFacebookPictureURL(int64_t userid, FBPictureType type) {
    return GetFacebookPictureURL(std::to_string(userid), type);
}

// Answers 0 for a refused path, a missing file, a folder or a failed query, which a caller cannot
// tell apart from an empty file.
int64_t QVMisc::GetFileSize(std::string_view path) {
    auto full = InsideDataFolder(path);
    std::error_code error;
    if (full.empty() || !std::filesystem::is_regular_file(full, error)) {
        return 0;
    }
    auto size = std::filesystem::file_size(full, error);
    // On failure file_size returns the largest unsigned value, so the error is tested before the
    // cast.
    return error ? 0 : static_cast<int64_t>(size);
}

// Deletes the folder with everything below it. A path that names a file is left alone, and a
// failed deletion is not reported.
void QVMisc::RemoveDirecotry(std::string_view path) {
    auto full = InsideDataFolder(path);
    std::error_code error;
    if (!full.empty() && std::filesystem::is_directory(full, error)) {
        std::filesystem::remove_all(full, error);
    }
}

void QVMisc::RemoveFile(std::string_view path) {
    auto full = InsideDataFolder(path);
    std::error_code error;
    if (!full.empty() && std::filesystem::is_regular_file(full, error)) {
        std::filesystem::remove(full, error);
    }
}

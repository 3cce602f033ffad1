/*
 * Turns a label into an RGBA picture of its text plus the target position of that picture's
 * bottom-left corner. Rasterize picks a pixel size, splits the runs into lines, measures them,
 * places the block by its alignment and paints up to three passes through DrawLines and Composite.
 * Open fonts sit in one shared cache that FontFor fills and CloseFonts empties, on a reset or when
 * Rasterize finds it nearly full, so a font pointer must not be kept between calls. Layout counts
 * y upwards while glyph rows run down; Composite converts between the two.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// Sizes past this are drawn at it: nobody reads larger glyphs, and a huge size would cost a huge picture.
constexpr int kMaxPixelSize = 512;
// Fonts of many sizes come and go (a zooming label); past this many the cache starts over.
constexpr size_t kMaxFonts = 48;

// The outline is part of the key because it is set on the font itself: plain and outlined text of
// one size need two open fonts. The defaulted comparison gives the map its order.
struct FontKey {
    int size;
    bool bold;
    int outline;
    auto operator<=>(const FontKey&) const = default;
};

// Owns the open fonts. They have to be closed before TTF_Quit, hence the order in the destructor.
struct FontState {
    bool ttfStarted = false;
    bool failed = false; // the font file could not be opened: logged once
    std::map<FontKey, TTF_Font*> fonts;

    // At exit, so the fonts' memory is given back rather than lost with the map.
    ~FontState() {
        for (auto& [key, font] : fonts) {
            TTF_CloseFont(font);
        }
        if (ttfStarted) {
            TTF_Quit();
        }
    }
};

FontState& F() {
    static FontState state;
    return state;
}

// Leaves SDL_ttf running and clears the failure mark, so the next FontFor tries the files again.
void CloseFonts() {
    for (auto& [key, font] : F().fonts) {
        TTF_CloseFont(font);
    }
    F().fonts.clear();
    F().failed = false;
}

const bool registered = Runtime::RegisterReset(
    "TextRasterizer", [] { TextRasterizer::Reset(); }, Runtime::Phase::Engine);

// The cache owns the returned font. After one failure, of the library or of a file, every request
// gives null without a new attempt or log line until CloseFonts runs.
TTF_Font* FontFor(int size, bool bold, int outline) {
    FontState& f = F();
    if (f.failed) {
        return nullptr;
    }
    if (!f.ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Warning("TextRasterizer: SDL_ttf does not start ({}); text is not drawn", TTF_GetError());
            f.failed = true;
            return nullptr;
        }
        f.ttfStarted = true;
    }
    FontKey key{size, bold, outline};
    if (auto found = f.fonts.find(key); found != f.fonts.end()) {
        return found->second;
    }
    const std::string path = std::string(TINDLEBY_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) {
        Log::Warning("TextRasterizer: cannot open the font {} ({}); text is not drawn", path, TTF_GetError());
        f.failed = true;
        return nullptr;
    }
    TTF_SetFontOutline(font, outline);
    f.fonts.emplace(key, font);
    return font;
}

struct Segment {
    std::string text;
    Color color;
};

struct Line {
    std::vector<Segment> segments;
    int width = 0;
};

// Segments of successive runs share a line until a newline: "ab" then "c\nd" gives the lines "ab"
// + "c" and "d". An empty line has no segments but stays in the list, so it still takes up height;
// the result has at least one line.
std::vector<Line> SplitLines(const DrawLabel& label) {
    std::vector<Line> lines(1);
    for (const auto& run : label.runs) {
        const Color color = run.color.value_or(label.color);
        size_t start = 0;
        for (;;) {
            const size_t newline = run.text.find('\n', start);
            std::string piece =
                run.text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            if (!piece.empty()) {
                lines.back().segments.push_back({std::move(piece), color});
            }
            if (newline == std::string::npos) {
                break;
            }
            lines.emplace_back();
            start = newline + 1;
        }
    }
    return lines;
}

// Blends a white glyph surface in `color` over the picture with its top-left at (left, top) in top-down rows.
void Composite(Texture2D& picture, SDL_Surface* glyphs, int left, int top, Color color) {
    // In this format alpha is the top byte of each 32-bit value whatever the machine's byte order,
    // which the shift by 24 below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return;
    }
    std::vector<uint8_t>& data = picture.RawData();
    const int width = picture.Width();
    const int height = picture.Height();
    for (int y = 0; y < argb->h; ++y) {
        const int row = top + y;
        if (row < 0 || row >= height) {
            continue;
        }
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
        // width.
        const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                               static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int column = left + x;
            if (column < 0 || column >= width) {
                continue;
            }
            const float coverage = static_cast<float>((source[x] >> 24) & 0xFFu) / 255.0f;
            const float a = color.a * coverage;
            // Besides skipping untouched pixels, this keeps outA above zero, so the division in
            // mix is defined.
            if (!(a > 0)) {
                continue;
            }
            // Stored rows run bottom-up: in a picture 10 high, top-down row 0 lands in stored row
            // 9.
            uint8_t* d =
                data.data() +
                (static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
            const float da = d[3] / 255.0f;
            // Colours are stored unmultiplied, so mix divides by the resulting alpha. On an empty
            // pixel da is 0 and mix gives back the plain colour, with coverage held in alpha
            // alone; white at a = 0.5 over opaque black gives 0.5 grey, still opaque.
            const float outA = a + da * (1 - a);
            auto mix = [&](float s, uint8_t dst) { return (s * a + dst / 255.0f * da * (1 - a)) / outA; };
            d[0] = Texture2D::ToByte(mix(color.r, d[0]));
            d[1] = Texture2D::ToByte(mix(color.g, d[1]));
            d[2] = Texture2D::ToByte(mix(color.b, d[2]));
            d[3] = Texture2D::ToByte(outA);
        }
    }
    SDL_FreeSurface(argb);
}

// Paints the lines once, moved by shift. A colour in `only` replaces those of the segments, as the
// underlay and outline passes need; without it each segment keeps its own.
void DrawLines(Texture2D& picture, TTF_Font* font, const std::vector<Line>& lines, const std::vector<int>& lefts,
               int firstTop, int step, Vector2Int shift, const std::optional<Color>& only) {
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = lefts[i] + shift.x;
        const int top = firstTop + static_cast<int>(i) * step + shift.y;
        for (const Segment& segment : lines[i].segments) {
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, segment.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (glyphs == nullptr) {
                continue;
            }
            Composite(picture, glyphs, x, top, only.value_or(segment.color));
            int advance = 0;
            TTF_SizeUTF8(font, segment.text.c_str(), &advance, nullptr);
            x += advance;
            SDL_FreeSurface(glyphs);
        }
    }
}

} // namespace

void TextRasterizer::Reset() {
    CloseFonts();
}

// Tries a real open, so the font stays cached on success and a failure is remembered for later
// calls.
bool TextRasterizer::HasFont() {
    return FontFor(16, false, 0) != nullptr;
}

std::optional<TextRasterizer::Result> TextRasterizer::Rasterize(const DrawLabel& label, float scale) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(scale > 0) || !(label.fontSize > 0)) {
        return std::nullopt;
    }
    const int size = std::clamp(static_cast<int>(std::lround(label.fontSize * scale)), 1, kMaxPixelSize);
    // Here and not while fetching, so the two fonts of one label never close each other.
    if (F().fonts.size() + 2 > kMaxFonts) {
        CloseFonts();
    }
    TTF_Font* font = FontFor(size, label.bold, 0);
    if (font == nullptr) {
        return std::nullopt;
    }
    std::vector<Line> lines = SplitLines(label);
    int widest = 0;
    for (Line& line : lines) {
        for (const Segment& segment : line.segments) {
            int w = 0;
            TTF_SizeUTF8(font, segment.text.c_str(), &w, nullptr);
            line.width += w;
        }
        widest = std::max(widest, line.width);
    }
    // True for a label with no text or with newlines only: there is nothing to paint.
    if (widest == 0) {
        return std::nullopt;
    }
    const int step = std::max(1, static_cast<int>(std::lround(label.fontSize * label.lineSpacing * scale)));
    const int glyphHeight = TTF_FontHeight(font);
    // The last line needs its full glyph height rather than a step: three lines with step 30 and
    // glyph height 28 make 2 * 30 + 28 = 88.
    const int blockHeight = static_cast<int>(lines.size() - 1) * step + glyphHeight;
    const int outline = std::clamp(static_cast<int>(std::lround(label.outlineWidth * scale)), 0, 16);
    const bool hasOutline = outline > 0 && label.outlineColor.a > 0;
    const bool hasUnderlay = label.underlayColor.a > 0;
    const Vector2Int underlay{static_cast<int>(std::lround(label.underlayOffset.x * scale)),
                              static_cast<int>(std::lround(-label.underlayOffset.y * scale))}; // rows run down
    // Room on every side for the outline and the shifted underlay together: outline 2 with
    // underlay (3, -5) gives 7.
    const int margin = outline + std::max(std::abs(underlay.x), std::abs(underlay.y));
    const int width = std::min(widest + 2 * margin, 8192);
    const int height = std::min(blockHeight + 2 * margin, 8192);

    // The block in target pixels (y up), then each line's left edge inside the picture.
    const Rect rect{label.rect.x * scale, label.rect.y * scale, label.rect.width * scale, label.rect.height * scale};
    // The alignment value is read as row * 3 + column, with columns left, centre, right and rows
    // top, middle, bottom: 5 is column 2, row 1, so right and middle.
    const int column = static_cast<int>(label.alignment) % 3;
    const int row = static_cast<int>(label.alignment) / 3;
    const float blockTop = row == 0   ? rect.YMax()
                           : row == 1 ? rect.YMin() + rect.height / 2 + static_cast<float>(blockHeight) / 2
                                      : rect.YMin() + static_cast<float>(blockHeight);
    float blockLeft = INFINITY;
    std::vector<float> lineLefts;
    for (const Line& line : lines) {
        const float free = rect.width - static_cast<float>(line.width);
        const float left = column == 0 ? rect.XMin() : column == 1 ? rect.XMin() + free / 2 : rect.XMin() + free;
        lineLefts.push_back(left);
        blockLeft = std::min(blockLeft, left);
    }
    // Rounded down to put the picture on whole target pixels; each line's fraction is settled
    // inside it. With blockLeft 10.6 and margin 7 the origin is 3, and that line starts at 7.6,
    // rounded to 8.
    const float originX = std::floor(blockLeft) - static_cast<float>(margin);
    const float originY = std::floor(blockTop) - static_cast<float>(blockHeight) - static_cast<float>(margin);
    std::vector<int> lefts;
    for (float left : lineLefts) {
        lefts.push_back(static_cast<int>(std::lround(left - originX)));
    }

    Result result;
    result.picture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    result.origin = {originX, originY};
    // The passes run back to front, each blended over the last: underlay, outline, then the text
    // itself.
    if (hasUnderlay) {
        DrawLines(*result.picture, font, lines, lefts, margin, step, underlay, label.underlayColor);
    }
    if (hasOutline) {
        // This fetch only adds to the cache, so `font` stays open for the last pass; if it fails,
        // the text is drawn without an outline.
        if (TTF_Font* outlined = FontFor(size, label.bold, outline)) {
            // An outlined glyph is `outline` pixels larger on every side.
            DrawLines(*result.picture, outlined, lines, lefts, margin, step, {-outline, -outline}, label.outlineColor);
        }
    }
    DrawLines(*result.picture, font, lines, lefts, margin, step, {0, 0}, std::nullopt);
    return result;
}

} // namespace engine

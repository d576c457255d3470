/*
 * Picks one face of a font file, then measures text with it and hands it out at the pixel size
 * asked for. The constructor looks for a Simplified Chinese face, first through the file's name
 * tables and then by opening the faces in turn; the index it settles on is the one Sized opens
 * later. Measuring and drawing hold separate handles, both resized in place by Sized, so a
 * returned font changes size with the next request on the same handle. Widths and line heights are
 * cached by pixel size.
 */
#include "platform/render/sdl/SdlFonts.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/services/Log.h"

namespace engine {

namespace {
// Measuring happens at this many pixels per font unit, so that widths do not jump with
// rounding at small sizes.
constexpr int kMeasureScale = 4;

// The leading space makes "SC" start a word, as in "Noto Sans CJK SC".
bool SimplifiedFamily(const std::string& family) { return family.find(" SC") != std::string::npos; }

// The face of a font collection whose family is Simplified Chinese, read from the faces'
// name tables: opening a CJK face to ask for its family reads megabytes. -1 when the file
// is not a collection or no name says so (then the faces are opened and asked).
long SimplifiedFaceInCollection(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Gives exactly n bytes or, after a short read, none, so callers check the size before
    // indexing.
    auto read = [&](std::uint64_t at, std::size_t n) {
        std::vector<unsigned char> b(n);
        // A short read leaves the stream's failure flags set, and the next seek would fail without
        // this.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n))) b.clear();
        return b;
    };
    // Font files store numbers with the high byte first.
    auto u16 = [](const std::vector<unsigned char>& b, std::size_t o) { return static_cast<std::uint32_t>(b[o] << 8 | b[o + 1]); };
    auto u32 = [](const std::vector<unsigned char>& b, std::size_t o) {
        return static_cast<std::uint32_t>(b[o]) << 24 | static_cast<std::uint32_t>(b[o + 1]) << 16 |
               static_cast<std::uint32_t>(b[o + 2]) << 8 | b[o + 3];
    };
    const auto head = read(0, 12);
    if (head.size() < 12 || std::string(head.begin(), head.begin() + 4) != "ttcf") return -1;
    // The collection header has the face count at byte 8 and the face offsets from byte 12. The
    // caps here and below bound what a damaged file can make this function allocate.
    const std::uint32_t faces = std::min<std::uint32_t>(u32(head, 8), 64);
    const auto offsets = read(12, faces * 4u);
    if (offsets.size() < faces * 4u) return -1;
    for (std::uint32_t f = 0; f < faces; ++f) {
        const std::uint32_t dir = u32(offsets, f * 4u);
        const auto d = read(dir, 12);
        if (d.size() < 12) return -1;
        // A face's table count is at byte 4 and its 16-byte records begin at byte 12, with the tag
        // at 0, the file offset at 8 and the length at 12.
        const std::uint32_t tables = std::min<std::uint32_t>(u16(d, 4), 256);
        const auto records = read(dir + 12, tables * 16u);
        if (records.size() < tables * 16u) return -1;
        for (std::uint32_t t = 0; t < tables; ++t) {
            if (std::string(records.begin() + t * 16, records.begin() + t * 16 + 4) != "name") continue;
            const std::uint32_t at = u32(records, t * 16 + 8), length = std::min<std::uint32_t>(u32(records, t * 16 + 12), 1 << 20);
            const auto name = read(at, length);
            if (name.size() < 6) return -1;
            // The name table gives its record count at byte 2 and the start of its strings at byte
            // 4; the 12-byte records follow from byte 6.
            const std::uint32_t count = u16(name, 2), strings = u16(name, 4);
            for (std::uint32_t r = 0; r < count && 6 + r * 12 + 12 <= name.size(); ++r) {
                const std::size_t o = 6 + r * 12;
                const std::uint32_t platform = u16(name, o), id = u16(name, o + 6), len = u16(name, o + 8), off = u16(name, o + 10);
                // Name id 1 is the family. Strings reaching past the bytes read are skipped.
                if (id != 1 || strings + off + len > name.size()) continue;
                std::string family;  // Windows names are UTF-16; the family is plain ASCII here
                // Platform 3 is Windows: of each two-byte unit the low byte is taken, so 00 53 00
                // 43 gives "SC". Other platforms are read one byte per character.
                for (std::uint32_t i = 0; i < len; i += platform == 3 ? 2 : 1)
                    family += static_cast<char>(name[strings + off + i + (platform == 3 ? 1 : 0)]);
                if (SimplifiedFamily(family)) return static_cast<long>(f);
            }
        }
    }
    return -1;
}

}  // namespace

SdlFonts::SdlFonts(std::filesystem::path file) : file_(std::move(file)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // A CJK collection holds one face per region; Simplified Chinese forms read right for
    // both of the game's languages. The face found stays open for measuring.
    constexpr int kOpenSize = 16;
    auto simplified = [](TTF_Font* f) {
        const char* family = TTF_FontFaceFamilyName(f);
        return family && SimplifiedFamily(family);
    };
    TTF_Font* found = nullptr;
    // faceIndex_ changes only if the named face really opens; otherwise the search below starts
    // over from face 0.
    if (const long named = SimplifiedFaceInCollection(file_); named >= 0) {
        if ((found = TTF_OpenFontIndex(file_.string().c_str(), kOpenSize, named))) faceIndex_ = named;
    }
    if (!found) {
        TTF_Font* first = TTF_OpenFontIndex(file_.string().c_str(), kOpenSize, 0);
        if (!first) throw std::runtime_error(file_.string() + ": cannot open the font (" + TTF_GetError() + ")");
        // The count is only available from an open face, so it must be read before the first one
        // is closed.
        const long faces = TTF_FontFaces(first);
        found = simplified(first) ? first : nullptr;
        if (!found) TTF_CloseFont(first);
        for (long i = 1; i < faces && !found; ++i) {
            TTF_Font* f = TTF_OpenFontIndex(file_.string().c_str(), kOpenSize, i);
            if (!f) continue;
            if (simplified(f)) {
                faceIndex_ = i;
                found = f;
            } else {
                TTF_CloseFont(f);
            }
        }
    }
    // With no Simplified Chinese face this stays null and faceIndex_ stays 0; Sized then opens
    // face 0 when a measurement first needs it.
    measuring_ = found;
    if (measuring_) {
        TTF_SetFontHinting(measuring_, TTF_HINTING_LIGHT);
        measuringSize_ = kOpenSize;
    }
}

SdlFonts::~SdlFonts() {
    if (drawing_) TTF_CloseFont(drawing_);
    if (measuring_) TTF_CloseFont(measuring_);
}

// Returns the first path that exists, or an empty path, which the caller has to check for.
std::filesystem::path SdlFonts::FindFallback() {
    for (const char* p : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

// The drawing handle is opened by the first call here, not by the constructor.
TTF_Font* SdlFonts::At(int pixelSize) { return Sized(drawing_, drawingSize_, pixelSize); }

TTF_Font* SdlFonts::MeasuringAt(int pixelSize) { return Sized(measuring_, measuringSize_, pixelSize); }

// Takes the handle and its size by reference, so the same code opens and resizes either font and
// keeps the two in step. Requests below one pixel become 1.
TTF_Font* SdlFonts::Sized(TTF_Font*& font, int& size, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (!font) {
        font = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, faceIndex_);
        if (!font) throw std::runtime_error(file_.string() + ": cannot open the font (" + TTF_GetError() + ")");
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        size = pixelSize;
    }
    // Skipping an unchanged size keeps the glyph cache; the new size is noted only after success,
    // so a failed resize is tried again next time.
    if (size != pixelSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0)
            throw std::runtime_error(file_.string() + ": cannot size the font (" + TTF_GetError() + ")");
        size = pixelSize;
    }
    return font;
}

// Size 24 is measured at 96 pixels, and a result of 130 pixels comes back as 32.5 units.
float SdlFonts::Measure(std::string_view utf8, float fontSize) {
    const int px = static_cast<int>(std::lround(fontSize * kMeasureScale));
    // The copied string also ends in the NUL that SDL_ttf needs, which a string_view does not
    // promise.
    auto key = std::make_pair(std::string(utf8), px);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero wide, and that result is cached too.
    if (TTF_SizeUTF8(MeasuringAt(px), key.first.c_str(), &w, &h) != 0) w = 0;
    const float width = static_cast<float>(w) / kMeasureScale;
    // Ever-changing labels would grow the cache without end; emptying it only costs measuring
    // again.
    if (widths_.size() > 20000) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

// Line height does not depend on the text, so the pixel size alone is the key.
float SdlFonts::LineHeight(float fontSize) {
    const int px = static_cast<int>(std::lround(fontSize * kMeasureScale));
    if (auto it = lineSkips_.find(px); it != lineSkips_.end()) return it->second;
    const float skip = static_cast<float>(TTF_FontLineSkip(MeasuringAt(px))) / kMeasureScale;
    lineSkips_.emplace(px, skip);
    return skip;
}

}  // namespace engine

// The SDL painter on a software surface: what it draws lands where the widgets say, and its
// picture cache stays within its budget.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/assets/Resources.h"
#include "platform/render/sdl/SdlFonts.h"
#include "platform/render/sdl/SdlPainter.h"
#include "platform/render/sdl/SdlTargets.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        libs_ = std::make_unique<SdlLibraries>(false);
        fonts_ = std::make_unique<SdlFonts>(SdlFonts::FindFallback());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        dir_ = fs::temp_directory_path() / ("casebook-painter-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        fs::remove_all(dir_);
    }
    // An opaque 24-bit picture of one colour, the kind SDL's own triangle drawing misreads.
    Sprite MakePicture(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        const fs::path file = dir_ / (name + ".png");
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
        Sprite sp;
        sp.name = name, sp.file = file, sp.pixelWidth = w, sp.pixelHeight = h;
        return sp;
    }
    SDL_Color Pixel(int x, int yUp) const {
        const int y = surface_->h - 1 - yUp;
        const Uint32 p = static_cast<Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    static void Quad(std::vector<Vertex>& v, Bounds r, Color c) {
        v = {{{r.x, r.y}, c, {0, 0}}, {{r.x, r.Top()}, c, {0, 1}}, {{r.Right(), r.Top()}, c, {1, 1}}, {{r.Right(), r.y}, c, {1, 0}}};
    }
    std::unique_ptr<SdlLibraries> libs_;
    std::unique_ptr<SdlFonts> fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    fs::path dir_;
};

TEST_F(Painting, PicturesAndColoursLandInTheirRectanglesClippedToTheMask) {
    SdlPainter p(renderer_, 200, 100, *fonts_);
    p.Clear(Color::Black());
    const Sprite red = MakePicture("red", 64, 64, 255, 0, 0);
    std::vector<Vertex> v;
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // A picture larger than the clip: only the clipped part shows, and all of it is the picture.
    p.SetClip(Bounds{20, 20, 40, 40});
    Quad(v, {0, 0, 100, 100}, Color::White());
    p.DrawTriangles(&red, v, idx);
    p.SetClip(std::nullopt);
    Quad(v, {120, 10, 30, 30}, {0, 0, 1, 1});
    p.DrawTriangles(nullptr, v, idx);
    SDL_RenderPresent(renderer_);
    EXPECT_EQ(Pixel(30, 30).r, 255);
    EXPECT_EQ(Pixel(58, 58).r, 255);
    EXPECT_EQ(Pixel(10, 10).r, 0);   // outside the clip
    EXPECT_EQ(Pixel(70, 30).r, 0);
    EXPECT_EQ(Pixel(135, 25).b, 255);  // the flat blue square, y up
    EXPECT_EQ(Pixel(135, 60).b, 0);
}

TEST_F(Painting, PictureCacheDropsTheLeastRecentlyUsedPastItsBudget) {
    const std::size_t one = 256 * 256 * 4;
    SdlPainter p(renderer_, 200, 100, *fonts_, 2 * one + one / 2);
    std::vector<Vertex> v;
    Quad(v, {0, 0, 10, 10}, Color::White());
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const Sprite a = MakePicture("a", 256, 256, 1, 2, 3), b = MakePicture("b", 256, 256, 4, 5, 6), c = MakePicture("c", 256, 256, 7, 8, 9);
    // One picture a frame: a picture drawn in the frame being drawn is never dropped.
    auto draw = [&](const Sprite& s) {
        p.Clear(Color::Black());
        p.DrawTriangles(&s, v, idx);
    };
    draw(a);
    draw(b);
    draw(a);  // a is used again, so b is the oldest
    EXPECT_EQ(p.SpriteBytes(), 2 * one);
    draw(c);
    EXPECT_LE(p.SpriteBytes(), 2 * one + one / 2);
    // Trimmed to three quarters of the budget, oldest first: b goes, then a.
    EXPECT_EQ(p.CachedTextures(), 1u);
    EXPECT_EQ(p.SpriteBytes(), one);
    draw(c);
    EXPECT_EQ(p.CachedTextures(), 1u) << "c, the newest, is the one kept: drawing it loads nothing";
    draw(a);
    EXPECT_EQ(p.CachedTextures(), 2u) << "a was dropped and is loaded again";
    EXPECT_EQ(p.SpriteBytes(), 2 * one);
}

TEST_F(Painting, APictureNoWidgetHoldsIsLetGoAtTheNextFrame) {
    // The stage's illustration is replaced when the stage is left: its pixels must not stay.
    fs::create_directories(dir_ / "Resources");
    MakePicture("Resources/old", 64, 64, 1, 2, 3);
    MakePicture("Resources/kept", 64, 64, 4, 5, 6);
    Resources res(dir_);
    SdlPainter p(renderer_, 200, 100, *fonts_);
    std::vector<Vertex> v;
    Quad(v, {0, 0, 10, 10}, Color::White());
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SpritePtr old = res.LoadSprite("old");
    const SpritePtr kept = res.LoadSprite("kept");
    p.Clear(Color::Black());
    p.DrawTriangles(old.get(), v, idx);
    p.DrawTriangles(kept.get(), v, idx);
    ASSERT_EQ(p.CachedTextures(), 2u);
    old.reset();
    p.Clear(Color::Black());
    EXPECT_EQ(p.CachedTextures(), 1u) << "only the picture still held stays, whether drawn this frame or not";
    EXPECT_EQ(p.SpriteBytes(), 64u * 64u * 4u);
    // Loaded again, it is a new sprite for the same file; the painter decodes it anew.
    old = res.LoadSprite("old");
    p.DrawTriangles(old.get(), v, idx);
    EXPECT_EQ(p.CachedTextures(), 2u);
    EXPECT_EQ(p.PicturesDecoded(), 3u);
}

}  // namespace

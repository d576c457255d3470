#pragma once
// Solution pictures: the part of a stage illustration around a question's answer point, with
// the clue ringed, as the solution screen shows it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The illustration frame and the solution picture, in picture units (SVG user units).
inline constexpr int kPictureWidth = 600;
inline constexpr int kPictureHeight = 800;
inline constexpr int kCropSize = 240;
// The size at which the solution screen shows the picture, in canvas units (answer_w and
// answer_h): the crop at 2x.
inline constexpr int kAnswerShownSize = kCropSize * 2;
// Pixels per shown unit: the engine's default density, so the pictures need no sidecar, and
// sharp on a phone that shows about 1.7 px per unit.
inline constexpr int kAnswerPixelsPerUnit = 2;
inline constexpr int kAnswerPixels = kAnswerShownSize * kAnswerPixelsPerUnit;
// Pixels per illustration unit inside the crop.
inline constexpr int kCropZoom = kAnswerPixels / kCropSize;
static_assert(kAnswerPixels % kCropSize == 0, "the crop renders at a whole zoom");

struct Crop {
    int left = 0;  // top-left corner of the crop in SVG coordinates (y down)
    int top = 0;
    int markX = 0;  // the answer point inside the crop, SVG units from its top-left
    int markY = 0;
    bool operator==(const Crop&) const = default;
};

// The crop square centred on an answer point (picture frame: origin at the centre, y up),
// moved inside the picture where it would stick out.
Crop CropAround(int answerX, int answerY);

bool AnswerPointInPicture(int answerX, int answerY);

// The SVG drawn over the cropped pixels: the crop itself (a PNG, embedded) and the marker.
std::string MarkerOverlaySvg(const std::string& cropPng, const Crop& crop);

// Throws std::runtime_error when the illustration's root element does not declare the
// 600 x 800 frame that answer points are given in.
void CheckIllustrationFrame(const std::filesystem::path& svg);

struct RenderOptions {
    std::string rsvgConvert = "rsvg-convert";
};

// Renders one solution picture to `out` (PNG, kAnswerPixels square). The file appears whole or not at
// all. Throws std::runtime_error naming the illustration.
void RenderAnswerImage(const std::filesystem::path& svg, int answerX, int answerY, const std::filesystem::path& out,
                       const RenderOptions& options = {});

struct CaseJob {
    std::filesystem::path assetsSource;          // the source assets/ folder (Resources/, art/)
    std::optional<std::filesystem::path> out;    // the assembled assets folder; no rendering without it
    int caseNumber = 0;                          // 1-based row of the stage configuration
    std::optional<int> stage;                    // only this stage id
    bool writeSizes = false;                     // set answer_w/answer_h in the case files
    RenderOptions render;
};

struct CaseResult {
    int rendered = 0;
    std::vector<std::string> warnings;  // content not there yet: nothing to make for it
    std::vector<std::string> changedFiles;
};

// Makes the solution pictures of one case (or one stage of it) from its Chinese case file,
// which carries the same answer points as the English one, and with writeSizes sets
// answer_w/answer_h in both languages' files. Throws std::runtime_error naming file and place.
CaseResult RunCase(const CaseJob& job);

}  // namespace tools

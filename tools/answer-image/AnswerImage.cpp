/*
 * Turns the answer points of a case into solution pictures and writes their display size into the
 * case files. RunCase reads the configuration and the Chinese case file, checks names and points
 * while it collects the work, has RenderAnswerImage make one picture at a time, and edits the two
 * language files last. A picture takes two converter runs: the first cuts a magnified square out
 * of the illustration, the second draws a ring over it. The Crop from CropAround ties them
 * together, holding where the square starts and where the clue lies in it.
 */
#include "answer-image/AnswerImage.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "answer-image/JsonTextEdit.h"
#include "common/ToolSupport.h"
#include "core/ContentData.h"

namespace tools {

// The tools read the game's own content records.
using casebook::JsonData;
using casebook::SectionData;
using casebook::StageConfigData;
using casebook::StageData;
using casebook::UseStageData;

namespace fs = std::filesystem;

namespace {

// Takes three bytes as one 24-bit number and writes it as four 6-bit digits. Without the casts to
// unsigned char, a negative char would spread its sign bits over its neighbours.
std::string Base64(std::string_view bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One or two bytes are left over; zero bits fill them up and '=' stands for the missing
    // digits. "M" (0x4D) gives 19 and 16, so "TQ==", and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string ReadBytes(const fs::path& file) { return engine::ReadJsonText(file, file.string()); }

// Paths handed to rsvg-convert are absolute so that none can be taken for an option.
std::string ArgPath(const fs::path& p) { return fs::absolute(p).string(); }

void Run(const std::vector<std::string>& argv, const std::string& what) {
    const int status = RunProgram(argv);
    if (status != 0) throw std::runtime_error(argv[0] + " failed (status " + std::to_string(status) + ") on " + what);
}

// The start tag of the root element, comments, processing instructions and doctype skipped.
std::string RootStartTag(const std::string& text) {
    std::size_t p = 0;
    while (true) {
        p = text.find('<', p);
        if (p == std::string::npos) return {};
        // Has to come before the "<!" test, which matches comments too and would stop at the first
        // '>' inside one; a tag after that would then pass for the root.
        if (text.compare(p, 4, "<!--") == 0) {
            p = text.find("-->", p);
            if (p == std::string::npos) return {};
            continue;
        }
        if (text.compare(p, 2, "<?") == 0 || text.compare(p, 2, "<!") == 0) {
            p = text.find('>', p);
            if (p == std::string::npos) return {};
            continue;
        }
        break;
    }
    // A '>' inside a quoted attribute value does not close the tag. A tag that is not closed gives
    // an empty string, which CheckIllustrationFrame reports as a missing root.
    char quote = 0;
    for (std::size_t q = p; q < text.size(); ++q) {
        const char c = text[q];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return text.substr(p, q - p + 1);
        }
    }
    return {};
}

// The leading \s keeps "width" from matching the tail of "stroke-width". name goes into the
// pattern unescaped, so it must hold no regex characters. An empty value comes back as an empty
// string, not as nullopt.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    const std::regex re("\\s" + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return std::nullopt;
    return m[2].matched ? m[2].str() : m[3].str();
}

// Commas count as spaces, so "0,0,600,800" reads like "0 0 600 800". NAN equals nothing, itself
// included, so a list that ends in it fails any comparison: "100%" becomes {100, NAN}.
std::vector<double> Numbers(const std::string& s) {
    std::vector<double> out;
    std::string normal = s;
    std::replace(normal.begin(), normal.end(), ',', ' ');
    std::istringstream in(normal);
    double v = 0;
    while (in >> v) out.push_back(v);
    if (!in.eof()) out.push_back(NAN);  // something that is not a number
    return out;
}

std::string FormatPoint(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

// The edges belong to the picture: (300, -400) passes, an x of 301 does not.
bool AnswerPointInPicture(int answerX, int answerY) {
    return std::abs(answerX) <= kPictureWidth / 2 && std::abs(answerY) <= kPictureHeight / 2;
}

// Goes from the answer frame (origin at the centre, y up) to the illustration's (origin top left,
// y down), centres a square there and pushes it back inside. The mark takes up the shift, so left
// + markX stays equal to sx. For (200, -300), sx and sy are 500 and 700; left 380 is held to 360
// and top 580 to 560, which puts the mark at (140, 140). A point outside the picture could get a
// mark outside the square, so RenderAnswerImage checks it first.
Crop CropAround(int answerX, int answerY) {
    const int sx = kPictureWidth / 2 + answerX;
    const int sy = kPictureHeight / 2 - answerY;
    Crop c;
    c.left = std::clamp(sx - kCropSize / 2, 0, kPictureWidth - kCropSize);
    c.top = std::clamp(sy - kCropSize / 2, 0, kPictureHeight - kCropSize);
    c.markX = sx - c.left;
    c.markY = sy - c.top;
    return c;
}

std::string MarkerOverlaySvg(const std::string& cropPng, const Crop& crop) {
    // Drawn in output pixels so the embedded crop maps 1:1 and is not resampled; sizes are
    // given in illustration units and scaled by the crop's zoom.
    const auto px = [](double units) {
        std::ostringstream v;
        v << units * kCropZoom;
        return v.str();
    };
    const std::string s = std::to_string(kAnswerPixels);
    const std::string cx = px(crop.markX), cy = px(crop.markY);
    constexpr double ring = 42;  // a little inside the 50-unit hit radius
    std::ostringstream svg;
    // Later elements paint over earlier ones: crop, shade, blurred glow, dark ring, red ring, then
    // a thin light line on its inner side. The shade is fully clear out to 0.3 x 170 = 51 units,
    // beyond the ring's 42, so the clue keeps its own colours. The crop is embedded as data, so
    // the overlay refers to no other file.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" << s
        << "\" height=\"" << s << "\" viewBox=\"0 0 " << s << " " << s << "\">\n"
        << "<defs>\n"
        << "<filter id=\"glow\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur stdDeviation=\""
        << px(3.5) << "\"/></filter>\n"
        // The rest of the crop steps back a little so the eye goes to the ring.
        << "<radialGradient id=\"shade\" gradientUnits=\"userSpaceOnUse\" cx=\"" << cx << "\" cy=\"" << cy
        << "\" r=\"" << px(170) << "\"><stop offset=\"0.3\" stop-color=\"#2a211c\" stop-opacity=\"0\"/>"
        << "<stop offset=\"1\" stop-color=\"#2a211c\" stop-opacity=\"0.35\"/></radialGradient>\n"
        << "</defs>\n"
        << "<image x=\"0\" y=\"0\" width=\"" << s << "\" height=\"" << s << "\" xlink:href=\"data:image/png;base64,"
        << Base64(cropPng) << "\"/>\n"
        << "<rect width=\"" << s << "\" height=\"" << s << "\" fill=\"url(#shade)\"/>\n"
        << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << px(ring)
        << "\" fill=\"none\" stroke=\"#c8553d\" stroke-opacity=\"0.6\" stroke-width=\"" << px(11) << "\" filter=\"url(#glow)\"/>\n"
        << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << px(ring)
        << "\" fill=\"none\" stroke=\"#2a211c\" stroke-opacity=\"0.45\" stroke-width=\"" << px(5.5) << "\"/>\n"
        << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << px(ring)
        << "\" fill=\"none\" stroke=\"#c8553d\" stroke-width=\"" << px(3.5) << "\"/>\n"
        << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << px(ring - 3)
        << "\" fill=\"none\" stroke=\"#f4ecdc\" stroke-opacity=\"0.55\" stroke-width=\"" << px(0.75) << "\"/>\n"
        << "</svg>\n";
    return svg.str();
}

// Accepts a viewBox of exactly 0 0 600 800 or, without one, a width of 600 with a height of 800.
// Answer points are plain units of this frame, so another scale would put the ring in the wrong
// place.
void CheckIllustrationFrame(const fs::path& svg) {
    const std::string tag = RootStartTag(ReadBytes(svg));
    if (tag.rfind("<svg", 0) != 0) throw std::runtime_error(svg.string() + ": no <svg> root element");
    const std::string expected = "600 x 800";
    const auto viewBox = Attribute(tag, "viewBox");
    if (viewBox && Numbers(*viewBox) != std::vector<double>{0, 0, kPictureWidth, kPictureHeight})
        throw std::runtime_error(svg.string() + ": viewBox \"" + *viewBox + "\", expected \"0 0 600 800\"");
    // False means the attribute is absent, true that it fits; a wrong value throws. An ending of
    // "px" is dropped, while other units stay in and fail the comparison.
    const auto length = [&](const char* name, double want) {
        const auto value = Attribute(tag, name);
        if (!value) return false;
        std::string v = *value;
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        if (Numbers(v) != std::vector<double>{want})
            throw std::runtime_error(svg.string() + ": " + name + " \"" + *value + "\" scales the " + expected +
                                     " frame that answer points are given in");
        return true;
    };
    // Both are evaluated before the test below, so a wrong height is found even when there is a
    // viewBox or no width.
    const bool w = length("width", kPictureWidth);
    const bool h = length("height", kPictureHeight);
    if (!viewBox && !(w && h)) throw std::runtime_error(svg.string() + ": no viewBox, expected \"0 0 600 800\"");
}

// The crop, the overlay and the finished picture are temporaries, and out is replaced in the last
// step, so a failed conversion leaves an earlier picture there as it was.
void RenderAnswerImage(const fs::path& svg, int answerX, int answerY, const fs::path& out, const RenderOptions& options) {
    if (!AnswerPointInPicture(answerX, answerY))
        throw std::runtime_error(svg.string() + ": answer point " + FormatPoint(answerX, answerY) +
                                 " lies outside the 600 x 800 picture");
    CheckIllustrationFrame(svg);
    const Crop crop = CropAround(answerX, answerY);
    std::error_code ec;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + out.parent_path().string() + ": " + ec.message());

    const std::string px = std::to_string(kAnswerPixels) + "px";
    TempFile cropPng(out, ".crop.png");
    // Magnifies the whole drawing and shifts it so that the crop's corner lands on the page's
    // corner: with left 360 and zoom 4 the shift is -1440 px. The 960 px page then cuts off what
    // lies beyond 240 units.
    Run({options.rsvgConvert, "--zoom=" + std::to_string(kCropZoom), "--page-width=" + px, "--page-height=" + px,
         "--left=" + std::to_string(-crop.left * kCropZoom) + "px",
         "--top=" + std::to_string(-crop.top * kCropZoom) + "px", "--output=" + ArgPath(cropPng.Path()),
         ArgPath(svg)},
        svg.string());

    TempFile overlay(out, ".svg");
    {
        const std::string text = MarkerOverlaySvg(ReadBytes(cropPng.Path()), crop);
        WriteFileAtomically(overlay.Path(), text);
    }
    TempFile finished(out, ".png");
    Run({options.rsvgConvert, "--output=" + ArgPath(finished.Path()), ArgPath(overlay.Path())}, svg.string());
    // Exit status 0 is not taken as proof; the file must also read as a PNG of the right size
    // before it may replace out.
    const auto size = ReadPngSize(finished.Path());
    if (!size || *size != PixelSize{kAnswerPixels, kAnswerPixels})
        throw std::runtime_error(out.string() + ": " + options.rsvgConvert + " did not make a " +
                                 std::to_string(kAnswerPixels) + " px square PNG");
    fs::rename(finished.Path(), out, ec);
    if (ec) throw std::runtime_error("cannot write " + out.string() + ": " + ec.message());
    finished.Release();
}

namespace {

const char* kConfigName = "Resources/Json/StageNum/StageConfig.json";

struct CaseFile {
    std::string name;  // as shown in messages: relative to the assets folder
    fs::path path;
};

// A value with ".." is refused before a file is opened. "Json/Cn/Case1" becomes
// Resources/Json/Cn/Case1.json. rowIndex counts from 0 and serves the message alone.
CaseFile CaseFileOf(const UseStageData& row, bool english, int rowIndex, const fs::path& assets) {
    const std::string& resource = english ? row.EnStagePath : row.CnStagePath;
    const std::string field = english ? "EnStagePath" : "CnStagePath";
    if (!IsSafeResourceName(resource))
        throw std::runtime_error(std::string(kConfigName) + ": /stage/" + std::to_string(rowIndex) + "/" + field +
                                 ": " + nlohmann::json(resource).dump() +
                                 " is not a resource name inside the folder (no \"..\", no absolute path)");
    const std::string name = "Resources/" + resource + ".json";
    return {name, assets / name};
}

// "Stage1_1.png" gives "Stage1_1". A bare ".png" is refused, as its stem would be empty, and so is
// a name ending in ".PNG".
std::string StemOf(const std::string& fileName, const std::string& where) {
    const std::string ext = ".png";
    if (!IsSafeFileName(fileName) || fileName.size() <= ext.size() ||
        fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
        throw std::runtime_error(where + ": " + nlohmann::json(fileName).dump() +
                                 " is not a plain picture file name (\"Name.png\", no folders)");
    return fileName.substr(0, fileName.size() - ext.size());
}

}  // namespace

CaseResult RunCase(const CaseJob& job) {
    CaseResult result;
    const fs::path& assets = job.assetsSource;
    const auto config = engine::MapJsonText<StageConfigData>(engine::ReadJsonText(assets / kConfigName, kConfigName), kConfigName);
    // Cases count from 1 and rows from 0, so case 0 gives row -1 and is refused like one past the
    // end.
    const int row = job.caseNumber - 1;
    if (row < 0 || row >= static_cast<int>(config.stage.size()))
        throw std::runtime_error(std::string(kConfigName) + ": /stage: no row for case " + std::to_string(job.caseNumber));
    const UseStageData& caseRow = config.stage[static_cast<std::size_t>(row)];
    const CaseFile cn = CaseFileOf(caseRow, false, row, assets);
    const auto content = engine::MapJsonText<JsonData>(engine::ReadJsonText(cn.path, cn.name), cn.name);

    // Everything is checked before the first picture is made, so bad content leaves no
    // pictures of a half-done stage behind.
    struct Picture {
        fs::path svg;
        int x = 0, y = 0;
        fs::path out;
        std::string place;
    };
    std::vector<Picture> pictures;
    std::vector<IntegerEdit> sizeEdits;
    bool stageFound = false;
    for (std::size_t i = 0; i < content.stage.size(); ++i) {
        const StageData& stage = content.stage[i];
        if (job.stage && stage.stageId != *job.stage) continue;
        if (job.stage && stageFound) continue;  // the game takes the first of equal ids
        stageFound = true;
        const std::string stagePlace = cn.name + ": /stage/" + std::to_string(i);
        const std::string illust = StemOf(stage.illust, stagePlace + "/illust");
        // The build knows each stage's illustration and pictures by these names (it reruns a
        // stage when its illustration changes, and no two stages may write one picture).
        const std::string sn = std::to_string(job.caseNumber) + "_" + std::to_string(stage.stageId);
        // File names carry the stageId, while the places in messages carry the array index. A run
        // for sizes alone skips this check and the next, as it makes no pictures.
        if (job.out && stage.illust != "Stage" + sn + ".png")
            throw std::runtime_error(stagePlace + "/illust: " + nlohmann::json(stage.illust).dump() + ", expected \"Stage" +
                                     sn + ".png\"");
        const fs::path svg = assets / "art" / "Image" / "illust" / (illust + ".svg");
        if (job.out && !fs::is_regular_file(svg))
            throw std::runtime_error(stagePlace + "/illust: the illustration art/Image/illust/" + illust + ".svg is missing");
        for (std::size_t j = 0; j < stage.section.size(); ++j) {
            const SectionData& q = stage.section[j];
            const std::string place = stagePlace + "/section/" + std::to_string(j);
            // Stands before the job.out test so that a run for sizes alone collects its edits too.
            // The pointers hold no file name, because the same list serves both languages.
            if (job.writeSizes) {
                const std::string pointer = "/stage/" + std::to_string(i) + "/section/" + std::to_string(j);
                sizeEdits.push_back({pointer, "answer_w", kAnswerShownSize});
                sizeEdits.push_back({pointer, "answer_h", kAnswerShownSize});
            }
            if (!job.out) continue;
            const std::string answer = StemOf(q.answer_image, place + "/answer_image");
            // The question number is the position plus one, not sectionId: the second section of
            // stage 1 in case 1 must name Answer1_1_2.png.
            const std::string expected = "Answer" + sn + "_" + std::to_string(j + 1) + ".png";
            if (q.answer_image != expected)
                throw std::runtime_error(place + "/answer_image: " + nlohmann::json(q.answer_image).dump() + ", expected \"" +
                                         expected + "\"");
            if (!AnswerPointInPicture(q.answer_x, q.answer_y))
                throw std::runtime_error(place + ": answer point " + FormatPoint(q.answer_x, q.answer_y) +
                                         " lies outside the 600 x 800 picture");
            pictures.push_back({svg, q.answer_x, q.answer_y,
                                *job.out / "Resources" / "Texture" / "Image" / "answer" / (answer + ".png"), place});
        }
    }
    for (const auto& p : pictures) {
        try {
            RenderAnswerImage(p.svg, p.x, p.y, p.out, job.render);
        } catch (const std::exception& e) {
            // The place tells which question failed. The first failure ends the run, and pictures
            // finished before it stay.
            throw std::runtime_error(p.place + ": " + e.what());
        }
        ++result.rendered;
    }
    if (job.stage && !stageFound)
        result.warnings.push_back(cn.name + ": /stage: no stage with stageId " + std::to_string(*job.stage) +
                                  " yet; no solution pictures made for it");

    // Comes after the pictures, so a failed rendering leaves the case files as they were.
    if (job.writeSizes && !sizeEdits.empty()) {
        for (const bool english : {false, true}) {
            const CaseFile file = CaseFileOf(caseRow, english, row, assets);
            if (!fs::is_regular_file(file.path)) {
                result.warnings.push_back(file.name + ": missing; answer sizes not written");
                continue;
            }
            const std::string text = engine::ReadJsonText(file.path, file.name);
            // The English file has the same layout of stages and questions; a question that is
            // missing there is left to the content checker to report.
            const auto doc = engine::ParseJson(text, file.name);
            std::vector<IntegerEdit> edits;
            // ApplyIntegerEdits throws for an object that is not there, so edits without a target
            // are dropped first.
            for (const auto& e : sizeEdits)
                if (doc.contains(nlohmann::json::json_pointer(e.object)) && doc.at(nlohmann::json::json_pointer(e.object)).is_object())
                    edits.push_back(e);
            const std::string edited = ApplyIntegerEdits(text, edits, file.name);
            // Sizes that are already right give back the same text; the file is then neither
            // written nor listed, so a second run changes nothing.
            if (edited != text) {
                WriteFileAtomically(file.path, edited);
                result.changedFiles.push_back(file.name);
            }
        }
    }
    return result;
}

}  // namespace tools

/*
 * Checks a game's content folder and returns one line of text per finding, or an empty list when
 * there is none. The stage configuration is loaded first, because its rows name the case files;
 * each case is then checked in Chinese and English, and the two are compared when both could be
 * read. Findings pile up in one list, so a fault seldom stops the run. Places whose values failed
 * to map are remembered, and later findings about them are dropped, so loading has to come before
 * checking.
 */
#include "content-check/ContentCheck.h"

#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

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

// Relative to the assets folder, and also the file name shown in findings about the configuration.
constexpr const char* kConfigName = "Resources/Json/StageNum/StageConfig.json";
constexpr int kSectionsPerStage = 4;
// Answer points are measured from the centre of the picture, so the limits are half of 600 x 800
// and are compared with absolute values.
constexpr int kPictureHalfWidth = 300;
constexpr int kPictureHalfHeight = 400;
// Points in this outer band are inside the picture but still reported: |x| from 271 to 300, or |y|
// from 371 to 400.
constexpr int kEdgeMargin = 30;
constexpr double kClueSpacing = 100;
// Pixels per canvas unit: the engine's default, and the least the pictures are drawn at
// (the illustration is zoomed up to 2.5x on a phone showing about 1.7 px per unit).
constexpr double kDefaultDensity = 2;
// Minimum pixels per unit. A denser picture passes if its pixel size grows to match.
constexpr double kIllustrationDensity = 3;
constexpr double kSolutionDensity = 2;

// Dumping as JSON adds the quotes and escapes control characters, so an odd value stays readable
// on one line.
std::string Quote(const std::string& s) { return nlohmann::json(s).dump(); }

std::string Point(const SectionData& q) {
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string&&.
    std::string s = "(";
    s.append(std::to_string(q.answer_x)).append(", ").append(std::to_string(q.answer_y)).append(")");
    return s;
}

// True for the empty string as well as for one of nothing but whitespace.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Serves a single run: Run moves the findings out at the end, and mapped_ belongs to the files
// loaded on the way.
class Checker {
public:
    explicit Checker(fs::path assets) : assets_(std::move(assets)) {}

    std::vector<std::string> Run() {
        const auto config = Load<StageConfigData>(kConfigName);
        // Without a configuration there are no case files to look for, so the findings of the load
        // are the whole result.
        if (!config) return std::move(lines_);
        CheckConfig(*config);
        // Limits the count to the rows that exist. A negative stageNum becomes 0 before the cast,
        // which would otherwise turn it into a huge unsigned number; 5 cases with 3 rows give 3.
        const std::size_t cases = std::min<std::size_t>(static_cast<std::size_t>(std::max(config->stageNum, 0)),
                                                        config->stage.size());
        for (std::size_t i = 0; i < cases; ++i) CheckCase(static_cast<int>(i) + 1, config->stage[i]);
        return std::move(lines_);
    }

private:
    // Findings tied to a value in a content file pass through here so that the filter applies.
    // Load and the sidecar check add their lines directly.
    void Report(const std::string& file, const std::string& place, const std::string& message) {
        if (Unmapped(file, place)) return;
        lines_.push_back(file + ": " + place + ": " + message);
    }

    // A value that did not map leaves its field, or its whole record, at the defaults;
    // reporting what follows from those defaults would only bury the real fault.
    bool Unmapped(const std::string& file, const std::string& place) const {
        for (const auto& [f, p] : mapped_) {
            if (f != file) continue;
            // A place is covered by itself, by "/" for the whole file, or by a parent. The slash
            // test keeps siblings apart: "/stage/1" covers "/stage/1/illust" but not "/stage/10".
            if (p == "/" || p == place || (place.size() > p.size() && place.compare(0, p.size(), p) == 0 && place[p.size()] == '/'))
                return true;
        }
        return false;
    }

    // Reads a file into a record and reports what is wrong with it. An empty result means there is
    // nothing to check further; a record can still come back after mapping problems, which are
    // then noted in mapped_.
    template <class T>
    std::optional<T> Load(const std::string& name) {
        const fs::path file = assets_ / name;
        if (!fs::is_regular_file(file)) {
            lines_.push_back(name + ": missing");
            return std::nullopt;
        }
        // Collected by the mapper, so several bad values in one file can be listed in one run.
        std::vector<engine::JsonError> problems;
        T record;
        try {
            const std::string text = engine::ReadJsonText(file, name);
            if (Blank(text)) {
                // The game skips an empty case file silently and the later cases move up.
                lines_.push_back(name + ": empty");
                return std::nullopt;
            }
            record = engine::MapJsonText<T>(text, name, {.problems = &problems, .reportUnknownKeys = true});
        } catch (const engine::JsonError& e) {
            lines_.push_back(e.what());
            return std::nullopt;
        }
        bool syntax = false;
        for (const auto& p : problems) {
            lines_.push_back(p.what());
            mapped_.insert({name, p.Place()});
            // A place beginning with "line " is a position in the text and not a JSON pointer. It
            // is taken as a syntax error, and the record is withheld below.
            syntax = syntax || p.Place().rfind("line ", 0) == 0;
        }
        if (syntax) return std::nullopt;
        return record;
    }

    void CheckConfig(const StageConfigData& config) {
        const int rows = static_cast<int>(config.stage.size());
        if (config.stageNum < 1)
            Report(kConfigName, "/stageNum", std::to_string(config.stageNum) + ": at least one case is needed");
        if (config.stageNum > rows)
            Report(kConfigName, "/stageNum",
                   std::to_string(config.stageNum) + " cases, but /stage has only " + std::to_string(rows) +
                       (rows == 1 ? " row" : " rows"));
        // Rows beyond stageNum are not checked. With stageNum below 1 the loop doesn't run, and
        // the finding above stands alone.
        for (int i = 0; i < std::min(config.stageNum, rows); ++i) {
            const UseStageData& row = config.stage[static_cast<std::size_t>(i)];
            const std::string at = "/stage/" + std::to_string(i);
            // Ids count from 1 while the places in findings count from 0, so row /stage/0 must
            // hold id 1.
            if (row.stageId != i + 1)
                Report(kConfigName, at + "/stageId", std::to_string(row.stageId) + ", expected " + std::to_string(i + 1));
            if (row.sectionNum < 1)
                Report(kConfigName, at + "/sectionNum", std::to_string(row.sectionNum) + ": a case needs at least one stage");
            for (const auto& [field, value] : {std::pair{"CnStagePath", &row.CnStagePath}, std::pair{"EnStagePath", &row.EnStagePath},
                                               std::pair{"RuStagePath", &row.RuStagePath}}) {
                // The game never loads a Russian file: an empty name says there is none, but a
                // name that is given must lead to one.
                const bool russian = std::string_view(field) == "RuStagePath";
                if (russian && value->empty()) continue;
                // Tested before the name is joined to a path, so the file lookup below only sees
                // names that stay relative to the folder.
                if (!IsSafeResourceName(*value))
                    Report(kConfigName, at + "/" + field,
                           Quote(*value) + " is not a resource name inside the folder (relative, no \"..\")");
                else if (russian && !fs::is_regular_file(assets_ / ("Resources/" + *value + ".json")))
                    Report(kConfigName, at + "/" + field,
                           "names " + Quote(*value) + ", but Resources/" + *value +
                               ".json is missing; leave it empty when there is no such file");
            }
        }
    }

    // Loads both language files of case n, which counts from 1. A language whose name or file is
    // unusable is skipped, and the other is still checked by itself.
    void CheckCase(int n, const UseStageData& row) {
        const std::string rowAt = "/stage/" + std::to_string(n - 1);
        // Index 0 is Chinese and 1 is English, in both arrays.
        std::optional<JsonData> files[2];
        std::string names[2];
        for (int lang = 0; lang < 2; ++lang) {
            const std::string& resource = lang == 0 ? row.CnStagePath : row.EnStagePath;
            if (!IsSafeResourceName(resource)) continue;  // reported with the configuration
            names[lang] = "Resources/" + resource + ".json";
            if (!fs::is_regular_file(assets_ / names[lang])) {
                Report(kConfigName, rowAt + (lang == 0 ? "/CnStagePath" : "/EnStagePath"),
                       "names " + Quote(resource) + ", but " + names[lang] + " is missing");
                continue;
            }
            files[lang] = Load<JsonData>(names[lang]);
            if (files[lang]) CheckCaseFile(n, row, names[lang], *files[lang]);
        }
        // The English file comes first because differences are reported against it, with the
        // Chinese one as the reference.
        if (files[0] && files[1]) CompareLanguages(names[1], *files[1], names[0], *files[0]);
    }

    void CheckCaseFile(int n, const UseStageData& row, const std::string& file, const JsonData& content) {
        const int stages = static_cast<int>(content.stage.size());
        if (stages != row.sectionNum)
            Report(file, "/stage",
                   std::to_string(stages) + (stages == 1 ? " stage" : " stages") + ", but the configuration's sectionNum for case " + std::to_string(n) +
                       " is " + std::to_string(row.sectionNum));
        // Goes by the stages present in the file, even when their number differs from the
        // configuration, so each one is still examined.
        for (int i = 0; i < stages; ++i) {
            const StageData& stage = content.stage[static_cast<std::size_t>(i)];
            const int s = i + 1;
            const std::string at = "/stage/" + std::to_string(i);
            if (stage.stageId != s) Report(file, at + "/stageId", std::to_string(stage.stageId) + ", expected " + std::to_string(s));
            if (Blank(stage.stageName)) Report(file, at + "/stageName", "empty");
            // Names follow from position and not from the ids in the file: the second stage of
            // case 1 needs "Stage1_2.png".
            CheckPictureName(file, at + "/illust", stage.illust, "Stage" + std::to_string(n) + "_" + std::to_string(s) + ".png");
            if (const auto pic = Picture(file, at + "/illust", "Image/illust", stage.illust)) {
                // Density is judged first, and the size only if it passes, so one badly scaled
                // picture gives one finding. At 3 px per unit the picture must be 1800 x 2400 px;
                // at 4 it must be 2400 x 3200.
                if (pic->density < kIllustrationDensity)
                    Report(file, at + "/illust",
                           "the picture is drawn at " + Number(pic->density) + " px per unit, illustrations at least " +
                               Number(kIllustrationDensity) + " (pixelsPerUnit in art/Image/illust/" + pic->stem +
                               ".sprite.json)");
                else if (const PixelSize want = Scaled(2 * kPictureHalfWidth, 2 * kPictureHalfHeight, pic->density); pic->size != want)
                    Report(file, at + "/illust",
                           "the picture is " + Pixels(pic->size) + ", expected " + Pixels(want) + " (600 x 800 units at " +
                               Number(pic->density) + " px per unit)");
            }
            const int sections = static_cast<int>(stage.section.size());
            if (sections != kSectionsPerStage)
                Report(file, at + "/section", std::to_string(sections) + " sections, every stage has exactly 4");
            for (int j = 0; j < sections; ++j) CheckSection(n, s, file, at + "/section/" + std::to_string(j), stage, j);
        }
    }

    // Checks one question: its id and texts, the position of its answer point, and its solution
    // picture. n and s count from 1 for the file names, while j is the index from 0.
    void CheckSection(int n, int s, const std::string& file, const std::string& at, const StageData& stage, int j) {
        const SectionData& q = stage.section[static_cast<std::size_t>(j)];
        const int id = j + 1;
        if (q.sectionId != id) Report(file, at + "/sectionId", std::to_string(q.sectionId) + ", expected " + std::to_string(id));
        for (const auto& [field, text] : {std::pair{"sectionName", &q.sectionName}, std::pair{"question", &q.question},
                                          std::pair{"hint", &q.hint}, std::pair{"answer", &q.answer}})
            if (Blank(*text)) Report(file, at + "/" + field, "empty");

        const int ax = std::abs(q.answer_x), ay = std::abs(q.answer_y);
        // The two tests exclude each other, so a point gets at most one finding: x = 270 passes
        // this limit, 271 is too near the edge and 301 is outside.
        if (ax > kPictureHalfWidth || ay > kPictureHalfHeight)
            Report(file, at, "answer point " + Point(q) + " lies outside the 600 x 800 picture (|x| <= 300, |y| <= 400)");
        else if (ax > kPictureHalfWidth - kEdgeMargin || ay > kPictureHalfHeight - kEdgeMargin)
            Report(file, at, "answer point " + Point(q) + " lies within 30 units of the picture's edge");
        // Looks only at earlier sections, so a close pair is reported once, at the later of the
        // two. Points (0, 0) and (60, 70) are about 92 units apart and are reported.
        for (int k = 0; k < j; ++k) {
            const SectionData& other = stage.section[static_cast<std::size_t>(k)];
            const double d = std::hypot(q.answer_x - other.answer_x, q.answer_y - other.answer_y);
            if (d < kClueSpacing)
                Report(file, at,
                       "answer point " + Point(q) + " is " + std::to_string(static_cast<int>(std::lround(d))) +
                           " units from " + Point(other) + " of section/" + std::to_string(k) +
                           "; clues of one stage lie at least 100 apart");
        }

        if (q.answer_w <= 0) Report(file, at + "/answer_w", std::to_string(q.answer_w) + ": the solution picture would not show");
        if (q.answer_h <= 0) Report(file, at + "/answer_h", std::to_string(q.answer_h) + ": the solution picture would not show");
        // The third question of stage 2 in case 1 needs "Answer1_2_3.png".
        CheckPictureName(file, at + "/answer_image", q.answer_image,
                         "Answer" + std::to_string(n) + "_" + std::to_string(s) + "_" + std::to_string(id) + ".png");
        if (const auto pic = Picture(file, at + "/answer_image", "Image/answer", q.answer_image)) {
            // answer_w x answer_h is the size the solution screen shows the picture at, in units.
            if (pic->density < kSolutionDensity)
                Report(file, at + "/answer_image",
                       "the picture is drawn at " + Number(pic->density) + " px per unit, solution pictures at least " +
                           Number(kSolutionDensity));
            else if (const PixelSize want = Scaled(q.answer_w, q.answer_h, pic->density);
                     q.answer_w > 0 && q.answer_h > 0 && pic->size != want)
                Report(file, at + "/answer_image",
                       "the picture is " + Pixels(pic->size) + ", but answer_w x answer_h is " + std::to_string(q.answer_w) +
                           " x " + std::to_string(q.answer_h) + " units at " + Number(pic->density) + " px per unit (" +
                           Pixels(want) + ")");
        }
    }

    void CheckPictureName(const std::string& file, const std::string& at, const std::string& name, const std::string& expected) {
        // An empty name, or one with folders in it, is left to Picture, which has a more fitting
        // message for it.
        if (name != expected && IsSafeFileName(name)) Report(file, at, Quote(name) + ", expected " + Quote(expected));
    }

    struct PictureFile {
        std::string stem;  // the file name without ".png"
        PixelSize size;
        // The default stays when there is no sidecar, or when the sidecar has no pixelsPerUnit.
        double density = kDefaultDensity;  // pixels per canvas unit, from its .sprite.json
    };

    // A picture named by content, or nullopt (reported) when it is not there or its sidecar
    // does not read.
    std::optional<PictureFile> Picture(const std::string& file, const std::string& at, const std::string& folder,
                                       const std::string& name) {
        // The name would only be the record's default here, so looking for its file would mislead.
        if (Unmapped(file, at)) return std::nullopt;
        if (Blank(name)) {
            Report(file, at, "empty");
            return std::nullopt;
        }
        if (!IsSafeFileName(name)) {
            Report(file, at, Quote(name) + " is not a plain file name (no folders, no \"..\")");
            return std::nullopt;
        }
        // The game drops ".png" from the name and loads the sprite by resource name.
        PictureFile pic;
        pic.stem = name;
        // Takes off a final ".png", and the lookup puts it back, so "Stage1_2.png" and "Stage1_2"
        // lead to the same file. A name that is just ".png" never gets here, because a leading dot
        // is refused above.
        if (pic.stem.size() > 4 && pic.stem.compare(pic.stem.size() - 4, 4, ".png") == 0) pic.stem.resize(pic.stem.size() - 4);
        const std::string rel = "Resources/Texture/" + folder + "/" + pic.stem;
        if (!fs::is_regular_file(assets_ / (rel + ".png"))) {
            Report(file, at, "the picture " + rel + ".png is missing");
            return std::nullopt;
        }
        const auto size = ReadPngSize(assets_ / (rel + ".png"));
        if (!size) {
            Report(file, at, "the picture " + rel + ".png is not a PNG");
            return std::nullopt;
        }
        pic.size = *size;
        // The engine sizes the sprite by the density its sidecar gives (2 without one).
        const std::string sidecar = rel + ".sprite.json";
        if (fs::is_regular_file(assets_ / sidecar)) {
            try {
                const auto j = engine::ReadJsonFile(assets_ / sidecar, sidecar);
                if (j.is_object() && j.contains("pixelsPerUnit")) {
                    const auto& d = j.at("pixelsPerUnit");
                    // A density of zero or less would make the expected size meaningless, so the
                    // picture is given up and the callers skip their comparisons.
                    if (!d.is_number() || !(d.get<double>() > 0)) {
                        lines_.push_back(sidecar + ": /pixelsPerUnit: " + d.dump() + " is not a positive number");
                        return std::nullopt;
                    }
                    pic.density = d.get<double>();
                }
            } catch (const engine::JsonError& e) {
                lines_.push_back(e.what());
                return std::nullopt;
            }
        }
        return pic;
    }

    // Rounds to the nearest pixel, since a density may be fractional: 241 units at 2.5 are 602.5
    // and become 603.
    static PixelSize Scaled(int w, int h, double density) {
        return {static_cast<int>(std::lround(w * density)), static_cast<int>(std::lround(h * density))};
    }
    static std::string Pixels(const PixelSize& s) { return std::to_string(s.width) + " x " + std::to_string(s.height) + " px"; }
    // Shortens the six decimals of to_string: "2.500000" becomes "2.5", and "3.000000" becomes
    // "3." and then "3". Zeros before the point are kept, as the point stops the trimming in
    // "10.000000".
    static std::string Number(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // The two languages tell the same story over the same pictures and answer points.
    void CompareLanguages(const std::string& file, const JsonData& en, const std::string& cnFile, const JsonData& cn) {
        // Words the finding from the side of the file it is reported in, naming the other file at
        // the end.
        const auto differ = [&](const std::string& at, const std::string& here, const std::string& there) {
            Report(file, at, here + " here, but " + there + " in " + cnFile);
        };
        if (en.stage.size() != cn.stage.size())
            differ("/stage", std::to_string(en.stage.size()) + " stages", std::to_string(cn.stage.size()));
        // Stages are paired by index up to the shorter list. Surplus ones are covered by the count
        // finding above, and the sections below are treated the same way.
        for (std::size_t i = 0; i < std::min(en.stage.size(), cn.stage.size()); ++i) {
            const StageData& a = en.stage[i];
            const StageData& b = cn.stage[i];
            const std::string at = "/stage/" + std::to_string(i);
            if (a.stageId != b.stageId) differ(at + "/stageId", std::to_string(a.stageId), std::to_string(b.stageId));
            if (a.illust != b.illust) differ(at + "/illust", Quote(a.illust), Quote(b.illust));
            if (a.section.size() != b.section.size())
                differ(at + "/section", std::to_string(a.section.size()) + " sections", std::to_string(b.section.size()));
            for (std::size_t j = 0; j < std::min(a.section.size(), b.section.size()); ++j) {
                const SectionData& p = a.section[j];
                const SectionData& q = b.section[j];
                const std::string sat = at + "/section/" + std::to_string(j);
                // Texts such as the question and hint are left out, since they are expected to
                // differ between languages; only ids, geometry and picture names must agree.
                const std::pair<const char*, std::pair<int, int>> numbers[] = {
                    {"sectionId", {p.sectionId, q.sectionId}}, {"answer_x", {p.answer_x, q.answer_x}},
                    {"answer_y", {p.answer_y, q.answer_y}},     {"answer_w", {p.answer_w, q.answer_w}},
                    {"answer_h", {p.answer_h, q.answer_h}}};
                for (const auto& [field, values] : numbers)
                    if (values.first != values.second)
                        differ(sat + "/" + field, std::to_string(values.first), std::to_string(values.second));
                if (p.answer_image != q.answer_image) differ(sat + "/answer_image", Quote(p.answer_image), Quote(q.answer_image));
            }
        }
    }

    fs::path assets_;
    // In order of discovery: the configuration first, then case by case.
    std::vector<std::string> lines_;
    std::set<std::pair<std::string, std::string>> mapped_;  // places whose value did not map
};

}  // namespace

// Builds a new Checker for each call, so no findings carry over from one folder to the next.
std::vector<std::string> CheckContent(const fs::path& assetsDir) { return Checker(assetsDir).Run(); }

}  // namespace tools

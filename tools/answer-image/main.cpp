// answer-image: makes the solution pictures (the area around a clue, the clue ringed).
//
//   answer-image render ILLUSTRATION.svg X Y OUT.png
//   answer-image case --assets assets/ --case N [--stage S] [--out BUILD/assets] [--write]
//
// X and Y are in the picture's own frame (origin at the centre, y up), as in the case files.
// `case` reads the answer points from the case's Chinese file; --write sets answer_w and
// answer_h of its questions to 480 in both languages' files, editing nothing else.
#include <iostream>

#include <CLI/CLI.hpp>

#include "answer-image/AnswerImage.h"

int main(int argc, char** argv) {
    CLI::App app{"Makes the solution pictures of the case files"};
    app.require_subcommand(1);
    std::string rsvg = "rsvg-convert";
    app.add_option("--rsvg-convert", rsvg, "the rsvg-convert program");

    auto* render = app.add_subcommand("render", "one picture from an illustration and an answer point");
    std::string svg, out;
    int x = 0, y = 0;
    render->add_option("illustration", svg)->required()->check(CLI::ExistingFile);
    render->add_option("x", x)->required();
    render->add_option("y", y)->required();
    render->add_option("out", out)->required();

    auto* caseCmd = app.add_subcommand("case", "every picture of one case (or one stage)");
    tools::CaseJob job;
    std::string assets, caseOut;
    int stage = 0;
    caseCmd->add_option("--assets", assets, "the source assets folder (Resources/, art/)")->required()->check(CLI::ExistingDirectory);
    caseCmd->add_option("--case", job.caseNumber, "case number, 1-based")->required()->check(CLI::PositiveNumber);
    auto* stageOpt = caseCmd->add_option("--stage", stage, "only this stage")->check(CLI::PositiveNumber);
    caseCmd->add_option("--out", caseOut, "the assembled assets folder to write the pictures into");
    caseCmd->add_flag("--write", job.writeSizes, "set answer_w/answer_h to 480 in the case files");

    CLI11_PARSE(app, argc, argv);
    try {
        if (*render) {
            tools::RenderAnswerImage(svg, x, y, out, {rsvg});
            return 0;
        }
        if (caseOut.empty() && !job.writeSizes) {
            std::cerr << "answer-image case: nothing to do; give --out, --write or both\n";
            return 2;
        }
        job.assetsSource = assets;
        if (!caseOut.empty()) job.out = caseOut;
        if (*stageOpt) job.stage = stage;
        job.render.rsvgConvert = rsvg;
        const auto result = tools::RunCase(job);
        for (const auto& w : result.warnings) std::cerr << "warning: " << w << "\n";
        for (const auto& f : result.changedFiles) std::cout << f << ": answer_w/answer_h set to 480\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "answer-image: " << e.what() << "\n";
        return 1;
    }
}

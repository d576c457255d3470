// content-check: checks the content of an assembled assets folder (build/assets). Prints one
// line per problem, naming the file and the JSON pointer; exits 1 when there is any.
#include <iostream>

#include <CLI/CLI.hpp>

#include "content-check/ContentCheck.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks the game's content: configuration, case files in both languages, pictures"};
    std::string assets;
    app.add_option("assets", assets, "the assembled assets folder")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    const auto problems = tools::CheckContent(assets);
    for (const auto& line : problems) std::cout << line << "\n";
    if (problems.empty()) {
        std::cout << "content-check: no problems in " << assets << "\n";
        return 0;
    }
    std::cout << "content-check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
              << assets << "\n";
    return 1;
}

/*
 * Runs an automation script against the game, one command per line. RunFile reads the text and
 * passes it to RunText, which skips blanks and comments, hands each line to Run and adds the line
 * number to whatever error comes back. Run parses a command completely before acting on it, then
 * feeds input, messages or hooks and, for most commands, advances the game through Frames. A quit
 * request stops both the frame loop and the script.
 */
#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"

namespace casebook {

namespace {

// The script is read in binary, so lines with Windows endings still carry a carriage return;
// trimming it keeps "frames 2\r" from failing. A blank line gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

double ParseNumber(const std::string& word, const char* what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(word, &used);
        // stod accepts a numeric prefix, so "12px" would pass as 12 with 2 of 4 characters used.
        // It also reads "inf" and "nan", hence the finite check. Throwing inside the try gives
        // every failure, including an overflow like 1e999, the same message.
        if (used != word.size() || !std::isfinite(v)) throw std::invalid_argument(word);
        return v;
    } catch (const std::exception&) {
        throw ScriptError(std::string(what) + " must be a number, not '" + word + "'");
    }
}

float ParseCoordinate(const std::string& word, const char* what) {
    const double v = ParseNumber(word, what);
    // Beyond a float's range the point would silently be at infinity.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw ScriptError(std::string(what) + " must be a number a point can have, not '" + word + "'");
    return static_cast<float>(v);
}

// Frame counts and finger ids are ints, as the frame loop and the input count them.
constexpr int kMaxCount = std::numeric_limits<int>::max();

// The value is parsed as a double, so "2.0" and "1e3" are accepted as 2 and 1000 while "2.5" and
// "-1" are refused. The range is checked before the cast because converting a double that does not
// fit an int is undefined.
int ParseCount(const std::string& word, const char* what) {
    const double v = ParseNumber(word, what);
    if (v < 0 || v != std::floor(v)) throw ScriptError(std::string(what) + " must be a whole number, not '" + word + "'");
    if (v > kMaxCount) throw ScriptError(std::string(what) + " is too large: " + word + " (at most " + std::to_string(kMaxCount) + ")");
    return static_cast<int>(v);
}

}  // namespace

void ScriptRunner::Frames(int n) {
    // Quit is tested before each frame, so the frame that asks for it is the last to run, and a
    // count of zero runs none.
    for (int i = 0; i < n && !rt_.GetSystem().QuitRequested(); ++i) rt_.Frame(kFrame);
}

void ScriptRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot read the script");
    std::ostringstream ss;
    ss << in.rdbuf();
    RunText(ss.str(), "script");
}

void ScriptRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number in an error matches the one an
        // editor shows.
        ++number;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        try {
            Run(t);
        } catch (const std::exception& e) {
            throw ScriptError(name + ":" + std::to_string(number) + ": " + e.what());
        }
        if (rt_.GetSystem().QuitRequested()) return;
    }
}

void ScriptRunner::Run(const std::string& line) {
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    // Takes the remainder of the line with its inner spaces, so object paths, file names and host
    // text may contain them. It gives an empty string when nothing is left.
    auto rest = [&] {
        std::string r;
        std::getline(words, r);
        return Trim(r);
    };
    auto next = [&](const char* what) {
        std::string w;
        if (!(words >> w)) throw ScriptError(cmd + ": missing " + what);
        return w;
    };
    // Called before a command acts, so a line with stray words fails without having changed the
    // game.
    auto noMore = [&] {
        if (!rest().empty()) throw ScriptError(cmd + ": unexpected words at the end");
    };
    // Turns design units into screen pixels with the scale at the time of the call: at 0.5 the
    // point (540, 960) becomes (270, 480).
    auto toScreen = [&](float x, float y) { return engine::Vec2{x, y} * engine::Canvas::MainScale(rt_.GetScene()); };

    if (cmd == "frames") {
        const int n = ParseCount(next("a number of frames"), "the number of frames");
        noMore();
        Frames(n);
    } else if (cmd == "wait") {
        const std::string word = next("a number of seconds");
        const double s = ParseNumber(word, "the time");
        noMore();
        if (s < 0) throw ScriptError("wait: the time cannot be negative");
        // The small allowance absorbs rounding in the division: a quotient of 30.00001 gives 30
        // frames, while 30.2 still rounds up to 31. A wait of zero runs no frame.
        const double frames = std::ceil(s / kFrame - 1e-4);
        if (frames > kMaxCount)
            throw ScriptError("wait: " + word + " s is too large (at most " + std::to_string(kMaxCount / kFramesPerSecond) + " s)");
        Frames(static_cast<int>(frames));
    } else if (cmd == "click") {
        const std::string path = rest();
        if (path.empty()) throw ScriptError("click: missing the object's path");
        engine::Object* o = rt_.GetScene().Find(path);
        if (!o) throw ScriptError("click: no object at '" + path + "'");
        if (!o->ActiveInHierarchy()) throw ScriptError("click: '" + path + "' is not active");
        // Layout runs first so that an object activated or moved since the last frame is clicked
        // where it now is.
        rt_.Layout();
        const engine::Bounds b = o->Rect().WorldBounds();
        // The centre is already in world units, so it does not pass through toScreen. The click
        // goes straight to the event system instead of through touch input as tap does.
        rt_.GetEvents().Click({b.x + b.w / 2, b.y + b.h / 2}, rt_.GetScene());
        Frames(1);
    } else if (cmd == "tap") {
        const float x = ParseCoordinate(next("x"), "x"), y = ParseCoordinate(next("y"), "y");
        noMore();
        const engine::Vec2 p = toScreen(x, y);
        // Press and release fall in separate frames, so the game sees the finger down for one
        // whole frame before it lifts.
        rt_.GetInput().TouchDown(0, p);
        Frames(1);
        rt_.GetInput().TouchUp(0, p);
        Frames(1);
    } else if (cmd == "touch") {
        // No frame runs here, so several fingers can change before the game sees them; a later
        // command such as frames advances it.
        const std::string kind = next("down, move or up");
        const int id = ParseCount(next("a finger id"), "the finger id");
        const float x = ParseCoordinate(next("x"), "x"), y = ParseCoordinate(next("y"), "y");
        noMore();
        const engine::Vec2 p = toScreen(x, y);
        if (kind == "down") rt_.GetInput().TouchDown(id, p);
        else if (kind == "move") rt_.GetInput().TouchMove(id, p);
        else if (kind == "up") rt_.GetInput().TouchUp(id, p);
        else throw ScriptError("touch: the change is down, move or up, not '" + kind + "'");
    } else if (cmd == "key") {
        const std::string key = next("a key");
        noMore();
        if (key != "back") throw ScriptError("key: only 'back' is known, not '" + key + "'");
        rt_.GetInput().PressKey(engine::Key::Back);
        Frames(1);
    } else if (cmd == "host") {
        const std::string method = next("a method");
        const std::string text = rest();
        // The target is the object the game registered with the host, so a script names only the
        // method and its text, which may be empty.
        const std::string target = rt_.GetHost().CallbackObject();
        if (target.empty()) throw ScriptError("host: the game has named no object to the host");
        rt_.GetHost().SendMessage(target, method, text);
        Frames(1);
    } else if (cmd == "present") {
        noMore();
        if (!hooks_.present) throw ScriptError("present: no renderer in this run");
        hooks_.present();
    } else if (cmd == "screenshot" || cmd == "dump") {
        const std::string file = rest();
        if (file.empty()) throw ScriptError(cmd + ": missing the file name");
        if (cmd == "screenshot") {
            if (!hooks_.screenshot) throw ScriptError("screenshot: no renderer in this run");
            hooks_.screenshot(file);
        } else {
            hooks_.dump(file);
        }
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
}

}  // namespace casebook

#pragma once
// Small pieces shared by the content tools: running a program without a shell, writing a file
// so that readers never see half of it, PNG sizes, and the naming rules for content paths.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Runs argv[0] (looked up in PATH) with the given arguments, no shell involved, and waits.
// Returns its exit status; a program killed by a signal counts as 128 + the signal. Throws
// std::runtime_error when it cannot be started.
int RunProgram(const std::vector<std::string>& argv);

// Writes to a temporary file beside the target and renames it over the target, so a reader
// sees the old file or the whole new one. Throws std::runtime_error naming the file.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A temporary file name beside the target, unique to this process; removed on destruction
// unless released.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& beside, std::string_view suffix = ".tmp");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    void Release() { released_ = true; }

private:
    std::filesystem::path path_;
    bool released_ = false;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Width and height from a PNG's header; nullopt when the file is missing or not a PNG.
std::optional<PixelSize> ReadPngSize(const std::filesystem::path& file);

// A resource name from content ("Json/Cn/Case1"): relative, slash-separated, no empty, "." or
// ".." segments, no backslashes, drive letters or control characters.
bool IsSafeResourceName(std::string_view name);

// A plain file name from content ("Stage1_2.png"): one safe segment not starting with a dot.
bool IsSafeFileName(std::string_view name);

}  // namespace tools

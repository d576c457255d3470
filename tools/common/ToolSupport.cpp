/*
 * Helpers for child processes, file replacement, PNG headers and content names. They keep no
 * shared state except the counter that numbers temporary files. WriteFileAtomically builds on
 * TempFile, whose destructor clears up after any failure before the rename, and both name checks
 * rest on the same test of a single segment.
 */
#include "common/ToolSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace tools {

namespace fs = std::filesystem;

int RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::runtime_error("no program to run");
    // The pointers refer to the strings in argv, which outlive the spawn call. The list must end
    // with a null pointer, hence the extra slot.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from rc and not from
    // errno.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    int status = 0;
    // A signal handled by this process can interrupt the wait. Retrying keeps the child from being
    // left unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost " + argv[0] + ": " + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Only builds the name; creating the file is up to the caller. Text is added to the path without a
// separator, so the file stays in the target's folder: "a.png" in process 123 gives
// "a.png.123-0.tmp".
TempFile::TempFile(const fs::path& beside, std::string_view suffix) {
    static std::atomic<unsigned> counter{0};
    path_ = beside;
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string&&.
    std::string name = ".";
    name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++)).append(suffix);
    path_ += name;
}

TempFile::~TempFile() {
    if (released_) return;
    std::error_code ec;
    fs::remove(path_, ec);
}

void WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    TempFile temp(target);
    {
        std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.Path().string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.Path().string());
    }
    std::error_code ec;
    // Keep the permissions of the file being replaced.
    if (const auto st = fs::status(target, ec); !ec && fs::exists(st))
        fs::permissions(temp.Path(), st.permissions(), fs::perm_options::replace, ec);
    // This call overwrites ec, so failing to copy the permissions doesn't stop the replacement.
    fs::rename(temp.Path(), target, ec);
    if (ec) throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
    temp.Release();
}

std::optional<PixelSize> ReadPngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Covers the 8-byte signature, the chunk length, the "IHDR" tag at 12, the width at 16 and the
    // height at 20.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG integers are big-endian: 00 00 03 C0 reads as 960. The shifts are done unsigned so that
    // a high top byte doesn't overflow an int.
    const auto be32 = [&](int at) {
        return static_cast<int>((static_cast<unsigned>(header[at]) << 24) | (static_cast<unsigned>(header[at + 1]) << 16) |
                                (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]));
    };
    return PixelSize{be32(16), be32(20)};
}

namespace {

bool IsSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char c : segment) {
        // As unsigned, the bytes of UTF-8 names are 0x80 or more and don't fall under the control
        // character test.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':' || c == '/') return false;
    }
    return true;
}

}  // namespace

bool IsSafeResourceName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    while (true) {
        // A leading, doubled or trailing slash yields an empty segment, which is refused; "a/"
        // fails on its second round.
        const auto slash = name.find('/', start);
        if (!IsSafeSegment(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool IsSafeFileName(std::string_view name) { return IsSafeSegment(name) && name.front() != '.'; }

}  // namespace tools

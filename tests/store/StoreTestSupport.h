#pragma once
// Scratch folders, file bytes and child processes for the store tests.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "casebook-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that no file format starts with, the same on every run.
inline std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Names in folder that start with prefix.
inline std::vector<std::string> FilesStartingWith(const fs::path& folder,
                                                  const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

struct ChildResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string output;
};

// Runs fn in a forked child, which reports through the descriptor it is given; the store
// under test must not be open in the parent while it runs.
inline ChildResult RunInChild(const std::function<int(int out)>& fn) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        int code = 99;
        try {
            code = fn(fds[1]);
        } catch (const std::exception& e) {
            WriteAll(fds[1], std::string("unexpected exception: ") + e.what() + "\n");
        } catch (...) {
            WriteAll(fds[1], "unexpected exception\n");
        }
        _exit(code);
    }
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// Root writes through any mode bits: a child gives up root so that a folder's rights count.
// False when it cannot (a container that maps no other user).
inline bool ActAsPlainUser() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// A file size limit stands in for a full disk in a child; it needs no root and no mount.
inline bool LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A forked child that the test talks to line by line while it runs: the child reports
// what it sees, the test changes the world (a folder's rights, a lock) and lets it go on.
class TalkingChild {
public:
    class Line {
    public:
        Line(int in, int out) : in_(in), out_(out) {}
        void Say(const std::string& text) { WriteAll(out_, text + "\n"); }
        // The next line from the other side; empty when it has gone.
        std::string Hear() {
            std::string text;
            char c;
            while (read(in_, &c, 1) == 1 && c != '\n') text += c;
            return text;
        }

    private:
        int in_, out_;
    };

    explicit TalkingChild(const std::function<int(Line&)>& fn) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            Line line(down[0], up[1]);
            int code = 99;
            try {
                code = fn(line);
            } catch (const std::exception& e) {
                line.Say(std::string("unexpected exception: ") + e.what());
            } catch (...) {
                line.Say("unexpected exception");
            }
            _exit(code);
        }
        close(down[0]);
        close(up[1]);
        line_.emplace(up[0], down[1]);
        in_ = up[0];
        out_ = down[1];
    }
    ~TalkingChild() {
        if (pid_ > 0) {
            close(out_);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0) close(in_);
    }
    TalkingChild(const TalkingChild&) = delete;
    TalkingChild& operator=(const TalkingChild&) = delete;

    void Say(const std::string& text) { line_->Say(text); }
    std::string Hear() { return line_->Hear(); }
    // The exit code once the child has ended; -1 when it did not exit normally.
    int Wait() {
        close(out_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::optional<Line> line_;
};

}  // namespace storetest

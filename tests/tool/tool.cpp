// Process and folder helpers of the tool tests.
#include "tool.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tooltest {
namespace fs = std::filesystem;

namespace {

Outcome run(const std::vector<std::string>& args, long long fileBytes, unsigned seconds = 0)
{
    Scratch io;
    std::string out = io.path("out"), err = io.path("err");
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(HL_DATA_TOOL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        struct rlimit limit {
            static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)
        };
        if (fileBytes >= 0 &&
            (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0))
            _exit(125);
        if (seconds) alarm(seconds); // kept across execv
        execv(HL_DATA_TOOL, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Outcome r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

} // namespace

Outcome runTool(const std::vector<std::string>& args) { return run(args, -1); }

Outcome runToolLimited(const std::vector<std::string>& args, long long fileBytes)
{
    return run(args, fileBytes);
}

Outcome runToolWithin(const std::vector<std::string>& args, unsigned seconds)
{
    return run(args, -1, seconds);
}

Scratch::Scratch() : Scratch(fs::temp_directory_path().string()) {}

Scratch::Scratch(const std::string& base)
{
    std::string pattern = (fs::path(base) / "hearthledger-data-test-XXXXXX").string();
    root = mkdtemp(pattern.data()) ? pattern : "";
}

Scratch::~Scratch()
{
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

void makeFolder(const std::string& path) { fs::create_directories(path); }

std::map<std::string, Entry> snapshot(const std::string& dir)
{
    std::map<std::string, Entry> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        struct stat st {};
        stat(e.path().c_str(), &st);
        std::int64_t changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
        out[e.path().filename().string()] = {e.is_regular_file() ? readFile(e.path().string()) : "",
                                             st.st_ino, changed};
    }
    return out;
}

std::map<std::string, std::string> contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& [name, entry] : snapshot(dir)) out[name] = entry.bytes;
    return out;
}

std::vector<std::int32_t> values(const std::string& bytes)
{
    std::vector<std::int32_t> vs;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t u = 0;
        for (std::size_t k = 0; k < 4; ++k) u = u << 8 | static_cast<unsigned char>(bytes[i + k]);
        vs.push_back(static_cast<std::int32_t>(u));
    }
    return vs;
}

std::string bytesOf(const std::vector<std::int32_t>& vs)
{
    std::string out;
    for (std::int32_t v : vs) {
        auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(u >> shift & 0xFF);
    }
    return out;
}

} // namespace tooltest

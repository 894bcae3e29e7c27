// Layer helper: the layer's messages on standard error, each said once (see Report.h).
#include "layer/Report.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace layer {
namespace {

const size_t kLinesKept = 32;  // the lines whose repeats are counted; older ones are forgotten

struct SeenLine {
    std::string line;  // without its line break
    unsigned long count;
    unsigned long said;  // the count that was last written out
};

bool IsPowerOfTen(unsigned long n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

void WriteCount(const SeenLine& seen) {
    std::fprintf(stderr, "%s [%lu times]\n", seen.line.c_str(), seen.count);
}

class RepeatFilter {
public:
    ~RepeatFilter() { Forget(); }

    // The counts not yet written are written, and every line is new again.
    void Forget() {
        for (const SeenLine& seen : seen_) Finish(seen);
        seen_.clear();
    }

    void Write(const std::string& text) {
        if (text.empty() || text.back() != '\n') {
            std::fputs(text.c_str(), stderr);
            return;
        }
        std::string line = text.substr(0, text.size() - 1);
        for (SeenLine& seen : seen_) {
            if (seen.line != line) continue;
            seen.count++;
            if (IsPowerOfTen(seen.count)) {
                WriteCount(seen);
                seen.said = seen.count;
            }
            return;
        }
        std::fputs(text.c_str(), stderr);
        if (seen_.size() == kLinesKept) {
            Finish(seen_.front());
            seen_.erase(seen_.begin());
        }
        seen_.push_back(SeenLine{line, 1, 1});
    }

private:
    static void Finish(const SeenLine& seen) {
        if (seen.count != seen.said) WriteCount(seen);
    }

    std::vector<SeenLine> seen_;
};

RepeatFilter g_filter;
std::mutex g_reporting;  // sound decoding and the synthesizer report from threads of their own
std::set<std::string> g_reported;  // the files whose trouble was said

std::string WorkingFolder() {
    char* folder = getcwd(nullptr, 0);
    std::string text = folder != nullptr ? folder : ".";
    std::free(folder);
    return text;
}

const char* ProblemOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return FileProblem(errno);
    if (S_ISDIR(info.st_mode)) return FileProblem(EISDIR);
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
    if (access(path.c_str(), R_OK) != 0) return FileProblem(errno);
    return "its contents cannot be used";
}

}  // namespace

void WriteOnce(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_reporting);
    g_filter.Write(text);
}

void ReportFile(const char* what, const char* path, const char* why) {
    std::lock_guard<std::mutex> lock(g_reporting);
    std::string name = path != nullptr ? path : "";
    if (!g_reported.insert(name).second) return;
    std::string where = !name.empty() && name[0] == '/' ? std::string() : " in " + WorkingFolder();
    std::fprintf(stderr, "%s: the %s \"%s\"%s cannot be loaded: %s\n", program_invocation_short_name, what,
                 name.c_str(), where.c_str(), why != nullptr ? why : ProblemOf(name));
}

void ForgetReports() {
    std::lock_guard<std::mutex> lock(g_reporting);
    g_filter.Forget();
    g_reported.clear();
}

const char* FileProblem(int error) {
    switch (error) {
    case ENOENT: return "no such file";
    case EACCES:
    case EPERM: return "not allowed to read it";
    case EISDIR: return "it is a folder";
    default: return std::strerror(error);
    }
}

}  // namespace layer

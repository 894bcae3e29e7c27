// Layer helper: the layer's own messages on standard error, where Windows would show nothing or the
// debugger would. Nothing is said over and over: a file's trouble is said once, and a line that comes
// again is counted instead of written.
#pragma once

#include <string>

namespace layer {

// Says once for each file which file cannot be used and why, with the folder it was looked for in:
//   zorvane_d: the picture "wood_back.dds" in /home/kim/game cannot be loaded: no such file
// what names the kind of file ("picture", "sound"), why is short and plain; without a why, the
// reason is found by looking at the file (missing, a folder, not a plain file, not readable, or
// else its contents).
void ReportFile(const char* what, const char* path, const char* why = nullptr);

// ReportFile without a why, giving back result: the one line at a loader's failure exit,
//   if (!file.Usable()) return layer::FileFailure("picture", srcFile, D3DXERR_INVALIDDATA);
template <typename Result>
Result FileFailure(const char* what, const char* path, Result result) {
    ReportFile(what, path);
    return result;
}

// Writes text to standard error. A whole line (ending in "\n") that was written lately is not written
// again: its count is, once it reaches 10, 100, 1000 and so on, and once more at exit.
void WriteOnce(const std::string& text);

// Every file's trouble and every line is said again, as in a new process; counts not yet written are.
void ForgetReports();

// What ReportFile says for errno's value (ENOENT: "no such file", ...).
const char* FileProblem(int error);

}  // namespace layer

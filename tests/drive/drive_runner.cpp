/*
 * Starts the built command-line tools in child processes with a one-minute limit and collects
 * their standard output; standard error is kept separate and not read. run_drive puts the real
 * source and temporary folders into the script for $SRC and $TMP, feeds the script on standard
 * input, maps those paths back to the placeholders in the output and splits it into lines.
 * solve_output answers the solver's output only when it exits with 0.
 */
#include "tests/drive/drive_runner.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace drive_test {

namespace {

constexpr int run_limit_ms = 60000;

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern would be found at every position and never end the loop.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string run_tool(const std::string& tool, const QStringList& args, const std::string& input,
                     const std::string& folder, int* status)
{
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(std::string(VELM_BINARY_DIR) + "/" + tool), args);
    // If the tool does not start, *status keeps whatever the caller put there; both callers start
    // it at -1.
    if (!process.waitForStarted(run_limit_ms))
        return "";
    process.write(input.data(), qint64(input.size()));
    // Closing standard input gives the tool end of file after the script.
    process.closeWriteChannel();
    if (!process.waitForFinished(run_limit_ms)) {
        // A tool that runs past the limit is killed and reaped, and whatever it printed so far is
        // still answered.
        process.kill();
        process.waitForFinished();
        *status = -1;
        return process.readAllStandardOutput().toStdString();
    }
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput().toStdString();
}

} // namespace

std::string source_folder()
{
    return std::filesystem::weakly_canonical(std::string(VELM_FIXTURES) + "/../..").string();
}

std::string read_text(const std::string& path)
{
    // Binary mode keeps "\r\n" as written. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

drive_run run_drive(const std::string& script, const velm_test::TempFolder& folder)
{
    std::string tmp = folder.path();
    // Dropping a trailing slash keeps "$TMP/work" free of "//" and makes the output paths match
    // tmp exactly.
    if (!tmp.empty() && tmp.back() == '/')
        tmp.pop_back();
    std::string text = script;
    replace_all(text, "$SRC", source_folder());
    replace_all(text, "$TMP", tmp);
    drive_run run;
    std::string out = run_tool("v2e-drive", {"--work", QString::fromStdString(tmp + "/work"), "-"},
                               text, tmp, &run.status);
    replace_all(out, source_folder(), "$SRC");
    replace_all(out, tmp, "$TMP");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    return run;
}

std::string solve_output(const std::string& model_path)
{
    int status = -1;
    std::string out = run_tool("v2e-solve", {QString::fromStdString(model_path)}, "",
                               std::filesystem::temp_directory_path().string(), &status);
    // Trailing newlines are stripped, so callers compare just the text.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return status == 0 ? out : "";
}

} // namespace drive_test

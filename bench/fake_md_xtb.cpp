// Stands in for xtb running a long MD and ignores its arguments. It prints real xtb output of an
// MD up to the heading of its table, writes the number of frames BENCH_MD_FRAMES asks for into
// xtb.trj in its working folder (real frames of ethanol in turn, a piece every few tens of
// milliseconds, as xtb writes them), then prints the rest of the output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int pieces = 40;
constexpr auto between_pieces = std::chrono::milliseconds(25);

std::vector<std::string> lines_of(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The frames of the file, each with its line ends.
std::vector<std::string> frames_of(const char *path)
{
    const std::vector<std::string> lines = lines_of(path);
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t atoms = std::stoul(lines[at]);
        std::string frame;
        for (std::size_t line = 0; line < atoms + 2 && at < lines.size(); ++line)
            frame += lines[at++] + '\n';
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

int main()
{
    const char *asked = std::getenv("BENCH_MD_FRAMES");
    const long frames = asked ? std::atol(asked) : 0;
    const std::vector<std::string> output = lines_of(FAKE_MD_RECORDED);
    const std::vector<std::string> recorded_frames = frames_of(FAKE_MD_FRAMES);
    if (frames <= 0 || output.empty() || recorded_frames.empty())
        return 2;

    std::size_t at = 0;
    while (at < output.size()) {
        std::printf("%s\n", output[at].c_str());
        if (output[at++].find("time (ps)") != std::string::npos)
            break;
    }
    std::fflush(stdout);
    std::ofstream trajectory("xtb.trj", std::ios::binary | std::ios::trunc);
    long written = 0;
    for (int piece = 1; piece <= pieces; ++piece) {
        for (const long until = frames * piece / pieces; written < until; ++written)
            trajectory << recorded_frames[std::size_t(written) % recorded_frames.size()];
        trajectory.flush();
        std::this_thread::sleep_for(between_pieces);
    }
    trajectory.close();
    for (; at < output.size(); ++at)
        std::printf("%s\n", output[at].c_str());
    return std::fflush(stdout) == 0 && trajectory ? 0 : 1;
}

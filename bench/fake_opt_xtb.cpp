// Stands in for xtb optimising a molecule for thousands of cycles and ignores its arguments. It
// prints real xtb output, an optimisation of ethanol, with its cycles repeated in turn and
// numbered on: as fast as the pipe takes it up to fake_line_count lines, or, built with
// FAKE_OPT_PACED, paced_cycles cycles at paced_cycles_per_ms a millisecond.
#include "fake_lines.h"
#include "fake_optimisation.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// The recorded output cut into what comes before the first cycle, each cycle (from the dotted
// line above its number) and what follows the last one.
struct Recorded
{
    Lines head;
    std::vector<Lines> cycles;
    Lines tail;
};

bool is_cycle_title(const std::string &line)
{
    return line.rfind("..............................", 0) == 0
        && line.find(" CYCLE ") != std::string::npos;
}

std::optional<Recorded> read_recorded(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    Lines lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    Recorded recorded;
    std::size_t at = 0;
    // A cycle starts at the dotted line above its title; the tail at xtb's verdict.
    while (at + 1 < lines.size() && !is_cycle_title(lines[at + 1]))
        recorded.head.push_back(lines[at++]);
    while (at + 1 < lines.size() && is_cycle_title(lines[at + 1])) {
        Lines cycle{lines[at++], lines[at++]};
        while (at + 1 < lines.size() && !is_cycle_title(lines[at + 1])
            && lines[at].find("*** GEOMETRY OPTIMIZATION") == std::string::npos)
            cycle.push_back(lines[at++]);
        recorded.cycles.push_back(cycle);
    }
    recorded.tail.assign(lines.begin() + std::ptrdiff_t(at), lines.end());
    if (recorded.cycles.empty() || recorded.tail.empty())
        return std::nullopt;
    return recorded;
}

bool print(const std::string &line)
{
    return std::fputs(line.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF;
}

} // namespace

int main()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::optional<Recorded> recorded = read_recorded(FAKE_OPT_RECORDED);
    if (!recorded)
        return 2;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    for (const std::string &line : recorded->head)
        if (!print(line))
            return 1;
    std::size_t printed = recorded->head.size();
    int cycle = 0;
    for (;;) {
#ifdef FAKE_OPT_PACED
        if (cycle == paced_cycles)
            break;
        if (cycle > 0 && cycle % paced_cycles_per_ms == 0) {
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
#endif
        const Lines &lines = recorded->cycles[std::size_t(cycle) % recorded->cycles.size()];
#ifndef FAKE_OPT_PACED
        if (printed + lines.size() + recorded->tail.size() > std::size_t(fake_line_count))
            break;
#endif
        ++cycle;
        char title[80];
        std::snprintf(title, sizeof title,
            ".............................. CYCLE%5d ..............................", cycle);
        if (!print(lines[0]) || !print(title))
            return 1;
        for (std::size_t i = 2; i < lines.size(); ++i)
            if (!print(lines[i]))
                return 1;
        printed += lines.size();
    }
    for (const std::string &line : recorded->tail) {
        const std::size_t after = line.find("CONVERGED AFTER");
        const std::string shown = after == std::string::npos ? line
                                                             : line.substr(0, after)
                + "CONVERGED AFTER " + std::to_string(cycle) + " ITERATIONS ***";
        if (!print(shown))
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Stands in for xtb when the pane is flooded: prints fake_line_count lines as fast as it can and
// ignores its arguments (the window passes the usual xtb command line).
#include "fake_lines.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    // Keep LF line ends, so the window and the bare reader get the same bytes on every system.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Writes of a pipe's size: the reader sets the pace from the first line on, not this program.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    std::string line;
    for (int index = 0; index < fake_line_count; ++index) {
        line = fake_line(index);
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

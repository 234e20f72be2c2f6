// Stands in for xtb in a batch of a thousand molecules: prints a real single point's output at
// once and ignores its arguments, so that only the window's own work remains.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ifstream recorded(FAKE_INSTANT_RECORDED, std::ios::binary);
    const std::string output{std::istreambuf_iterator<char>(recorded), {}};
    if (output.empty())
        return 2;
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size()
            && std::fflush(stdout) == 0
        ? 0
        : 1;
}

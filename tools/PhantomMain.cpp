// nimbara-phantom: writes the head phantom as a ".dat" file.
//   nimbara-phantom <file.dat> [size]      size samples along each axis, default 128
#include "Phantom.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: nimbara-phantom <file.dat> [size]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 128;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "size must be 1..1024\n");
        return 2;
    }
    if (!writeDatFile(argv[1], size, size, size, makePhantom(size))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s (%d x %d x %d)\n", argv[1], size, size, size);
    return 0;
}

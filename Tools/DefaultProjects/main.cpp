// velmora_default_projects <folder>: writes the shipped default projects into <folder>.
#include <cstdio>

#include "DefaultProjects/DefaultProjects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    return tools::writeDefaultProjects(argv[1]) ? 0 : 1;
}

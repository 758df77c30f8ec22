// The program's entry. The start-up stages and the event loop come with the toolbox's windows.
#include <cstdio>

int main() {
    std::fprintf(stderr, "brivane: the program folder is staged; the window and event loop are not built yet.\n");
    return 0;
}

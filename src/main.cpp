#include <cstdio>

int main() {
    std::puts("Vortalis: the core utilities are built; the game's screens come next.");
    return 0;
}

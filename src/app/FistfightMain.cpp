#include <cstdio>

int main() {
    std::puts("fistfight: the window arrives with the playable game");
    return 0;
}

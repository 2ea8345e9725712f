#include <cstdio>

int main() {
    std::puts("fistfight-sim: the headless fights arrive with the fighters");
    return 0;
}

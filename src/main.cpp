#include <cstdio>

int main() {
    std::puts("Zelvanor: the data store is built; the main window comes next.");
    return 0;
}

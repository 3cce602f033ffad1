// Leaks on purpose: the leak check runs it first, so a leak checker that is off or broken fails that check instead
// of passing every run it makes.

#include <cstdio>
#include <cstdlib>

namespace {

void* volatile lost = nullptr;

} // namespace

int main() {
    lost = std::malloc(77);
    lost = nullptr;
    std::puts("leak canary: 77 bytes lost");
    return 0;
}

#include <random>

#include "tools/fuzzers/Fuzzer.h"

using namespace vantelo;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Runs each seed, then seeds that are cut, lengthened and altered at random.
int main(int argc, char** argv) {
    constexpr int kMutations = 1000;
    LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<Bytes> seeds = fuzz::seeds();
    for (const Bytes& seed : seeds) fuzz::run(seed);

    std::mt19937 random(1);
    for (int round = 0; round < kMutations; ++round) {
        Bytes input = seeds.at(round % seeds.size());
        if (random() % 3 == 0) input.resize(random() % (input.size() + 8));
        for (unsigned changes = random() % 4; changes > 0 && !input.empty(); --changes)
            input[random() % input.size()] = random() & 0xFF;
        fuzz::run(Bytes(input));  // A copy of the exact size, so that the sanitizer sees a read past its end.
    }
}

// Runs every file of a fuzz target's corpus through the target once, so the inputs that ever
// found a fault (and the seeds) are checked by every test run, with any compiler. A file that
// takes longer than the limit is a hang: the program names it and aborts.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::string Actual;

void SinTiempo(int) {
    // Only async-signal-safe calls here.
    const char msg[] = "hang: more than the time limit on ";
    (void)!write(2, msg, sizeof msg - 1);
    (void)!write(2, Actual.data(), Actual.size());
    (void)!write(2, "\n", 1);
    std::abort();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [SECONDS_PER_INPUT]\n", argv[0]);
        return 2;
    }
    const unsigned limite = argc > 2 ? unsigned(std::atoi(argv[2])) : 20;
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> ficheros;
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[1]))
        if (e.is_regular_file()) ficheros.push_back(e.path());
    std::sort(ficheros.begin(), ficheros.end());
    if (ficheros.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 1;
    }

    std::signal(SIGALRM, SinTiempo);
    for (const auto& f : ficheros) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Actual = f.string();
        alarm(limite);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.data()), datos.size());
        alarm(0);
    }
    std::printf("%zu corpus files replayed from %s\n", ficheros.size(), argv[1]);
    return 0;
}

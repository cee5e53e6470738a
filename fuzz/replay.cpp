// Runs every file of a fuzz target's corpus through the target once, so the inputs that ever
// found a fault (and the seeds) are checked by every test run, with any compiler. A file that
// takes longer than the limit is a hang: the program names it and aborts.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Watches the input being run from a thread of its own (the same on every platform): an input
// that runs past the limit is named and the program aborts.
class TVigia {
public:
    explicit TVigia(unsigned segundos) : FLimite(segundos), FHilo([this] { Vigila(); }) {}
    ~TVigia() {
        {
            std::lock_guard<std::mutex> g(FCerrojo);
            FFin = true;
        }
        FCambio.notify_all();
        FHilo.join();
    }
    void Empieza(const std::string& fichero) {
        std::lock_guard<std::mutex> g(FCerrojo);
        FActual = fichero;
        ++FVuelta;
        FEnMarcha = true;
        FCambio.notify_all();
    }
    void Termina() {
        std::lock_guard<std::mutex> g(FCerrojo);
        FEnMarcha = false;
        FCambio.notify_all();
    }

private:
    void Vigila() {
        std::unique_lock<std::mutex> g(FCerrojo);
        while (!FFin) {
            if (!FEnMarcha) {
                FCambio.wait(g);
                continue;
            }
            const unsigned long vuelta = FVuelta;
            const bool cambio = FCambio.wait_for(g, std::chrono::seconds(FLimite),
                                                 [&] { return FFin || !FEnMarcha || FVuelta != vuelta; });
            if (!cambio) {
                std::fprintf(stderr, "hang: more than the time limit on %s\n", FActual.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const unsigned FLimite;
    std::mutex FCerrojo;
    std::condition_variable FCambio;
    std::string FActual;
    unsigned long FVuelta = 0;
    bool FEnMarcha = false;
    bool FFin = false;
    std::thread FHilo;
};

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

    TVigia vigia(limite);
    for (const auto& f : ficheros) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        vigia.Empieza(f.string());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.data()), datos.size());
        vigia.Termina();
    }
    std::printf("%zu corpus files replayed from %s\n", ficheros.size(), argv[1]);
    return 0;
}

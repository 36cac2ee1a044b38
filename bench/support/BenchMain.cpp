// The main() of every benchmark: the game's layers register their settings types, templates and
// scenes, as the game's own main() does, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "app_ui/AppUiLayer.h"

int main(int argc, char** argv) {
    AppUiLayer::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

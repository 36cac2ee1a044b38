// Placeholder entry point; the window and frame loop arrive with the presentation layer.
#include "engine/Log.h"

int main() {
    engine::Log::Info("Tumblestack");
    return 0;
}
